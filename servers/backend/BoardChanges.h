// Follows the leaderboard changes that every node of a cluster writes to the shared PostgreSQL
// database: the score and avatar writes announce themselves on a notification channel as they commit,
// and one connection of each node listens to it, so that the node's kept leaderboards drop what
// another node's write made stale.
#pragma once

#include "Storage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tessarion::backend {

class BoardChanges {
public:
    // The channel the writes notify (see PostgresStorage) and a notification's payload.
    static constexpr const char* channel = "tessarion_boards";
    struct Change {
        enum class Kind { Score,
            Avatar } kind = Kind::Score;
        std::string name;
        Board board = Board::Single;  // Score only
        std::string language;         // Score only
        std::int64_t points = 0;      // Score only
    };
    // "s|en|30|Name" (a score: board, language, points, name) or "a|Name" (an avatar); nothing for any
    // other text.
    static std::optional<Change> parse(std::string_view payload);

    struct Listener {
        std::function<void(const Change&)> changed;
        // Changes may have been missed from now on (the connection failed): nothing kept can be trusted.
        std::function<void()> lost;
        // Listening again (or for the first time): every change from now on arrives.
        std::function<void()> following;
    };

    // Starts listening on url (a libpq URI) on a thread of its own; it reconnects, with growing waits,
    // whenever the connection fails. The listener's callbacks run on that thread.
    BoardChanges(std::string url, Listener listener);
    ~BoardChanges();
    BoardChanges(const BoardChanges&) = delete;
    BoardChanges& operator=(const BoardChanges&) = delete;

private:
    void run();
    // Listens on one connection until it fails or the object stops; true when it was listening.
    bool listenOnce();

    const std::string url_;
    const Listener listener_;
    int wake_[2] = {-1, -1};  // a pipe: a byte written ends the wait of the thread
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace tessarion::backend
