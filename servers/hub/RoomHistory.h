// The last payloads of each match room, numbered in the order this node relayed them, so that a player
// whose connection dropped is given what it missed, in order and once, when it subscribes again. Bounded per
// room; a room's history is freed a while after its last subscriber here left.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessarion::hubserver {

class RoomHistory {
public:
    // Payloads kept per room: a 20 s outage of one player misses some 25 of the other's (its "Tu" every
    // 2 s, finds, acknowledgements and their echoes).
    static constexpr std::size_t kept = 64;
    // Seconds a room's history outlives its last subscriber here (both players may be away at once).
    static constexpr std::int64_t keptWhileEmpty = 60;

    struct Entry {
        int number = 0;
        std::string_view payload;
    };

    // `mark` names this run of this node's numbering: numbers from another node or an earlier run of this
    // one mean nothing here.
    explicit RoomHistory(std::string mark) : mark_(std::move(mark)) {}

    const std::string& mark() const { return mark_; }
    // Numbers `payload` in `room` (from 1) and keeps it; beyond `kept` the oldest goes. Returns its number.
    int record(const std::string& room, std::string_view payload);
    // What a client that last saw number `after` of numbering `mark` missed of `room`, oldest first: the
    // kept payloads after `after` when `mark` is this history's; every kept payload when it is another's (a
    // node that restarted, or another node: the client has seen none of this numbering); nothing for an
    // empty mark (a first subscription). Valid until the next change.
    std::vector<Entry> since(const std::string& room, std::string_view mark, int after) const;
    // The room's last subscriber here left at `now`, or one came back.
    void emptied(const std::string& room, std::int64_t now);
    void occupied(const std::string& room);
    // Frees the histories of rooms empty for `keptWhileEmpty` seconds at `now`.
    void sweep(std::int64_t now);
    std::size_t rooms() const { return rooms_.size(); }

private:
    struct Room {
        std::deque<std::string> payloads;
        int last = 0;  // number of the newest payload
        std::int64_t emptySince = -1;
    };

    std::string mark_;
    std::unordered_map<std::string, Room> rooms_;
    // Rooms in the order they emptied, with when; an entry whose room filled again (or emptied again
    // later) is skipped.
    std::deque<std::pair<std::int64_t, std::string>> emptied_;
};

}  // namespace tessarion::hubserver
