#pragma once
// One-line warnings from the platform services (bad files, undecryptable values, failed saves).
// They go to standard error so a player's terminal and the test logs both show them.

#include <string_view>

namespace platform {

// Writes "tessarion: warning: <text>" and a line end to standard error.
void logServiceWarning(std::string_view text);

}  // namespace platform
