// Room texts for matched players: 128 random bits from the kernel, as 32 hex digits.
#pragma once

#include <string>

namespace tessarion::hubserver {

// Unguessable, so that only the two paired players can join the match channel. Aborts when the kernel has
// no randomness to give, rather than hand out predictable rooms.
std::string newRoomName();

}  // namespace tessarion::hubserver
