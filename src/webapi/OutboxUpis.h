// One write the game makes to the backend, as the outbox keeps it until the backend has answered it.
#pragma once

#include <string>

// A write that sets a resource to a whole value (counters, avatar) replaces a waiting one of the same
// resource: only the newest value needs to arrive. The others (scores, friend actions) all go, in order.
enum class Zamjena { Ne,
    Da };

struct OutboxUpis {
    // The account whose session signs the write; it goes out only while that account's session is on.
    std::string igrac;
    // Writes of one resource (one script, or one pair of players) go out one at a time, in their order.
    std::string resurs;
    // The script and its own keys, percent-encoded ("addPoeni.php?ID=...&mt=..."), without the base
    // address and without the session's tail, which is added when it is sent.
    std::string zahtjev;
    Zamjena zamjena = Zamjena::Ne;
};
