// Tells the other nodes of a cluster which leaderboards this node's writes changed, and hears theirs:
// PostgreSQL's NOTIFY and LISTEN on one connection of each node, so that every node's kept leaderboards
// drop what another node's write made stale. Announcements go out right after their writes commit,
// from this connection alone: a NOTIFY inside the writes themselves would make every write's commit
// wait for every other's (PostgreSQL serialises the commits of notifying transactions).
#pragma once

#include "Storage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// libpq's connection (PGconn), kept out of this header.
struct pg_conn;

namespace tessarion::backend {

class BoardChanges {
public:
    static constexpr const char* channel = "tessarion_boards";

    struct Change {
        enum class Kind { Score,
            Avatar } kind = Kind::Score;
        std::string name;
        Board board = Board::Single;  // Score only
        std::string language;         // Score only
        std::int64_t points = 0;      // Score only

        // "s|en|30|Name" (a score: board, language, points, name) or "a|Name" (an avatar).
        std::string text() const;
    };
    // The change a line of text() gives; nothing for any other text.
    static std::optional<Change> parse(std::string_view line);

    struct Listener {
        // Another node's write changed a leaderboard.
        std::function<void(const Change&)> changed;
        // Changes may go unheard from now on (the connection failed): nothing kept can be trusted.
        std::function<void()> lost;
        // Listening again (or for the first time): every change from now on is heard.
        std::function<void()> following;
    };

    // Starts listening on url (a libpq URI) on a thread of its own; it reconnects, with growing waits,
    // whenever the connection fails. The listener's callbacks run on that thread.
    BoardChanges(std::string url, Listener listener);
    ~BoardChanges();
    BoardChanges(const BoardChanges&) = delete;
    BoardChanges& operator=(const BoardChanges&) = delete;

    // Tells the other nodes of a change this node wrote; sent soon, on the thread (kept until it could
    // be sent, over a reconnection too). Safe from any thread.
    void announce(const Change& change);

private:
    void run();
    // Listens and announces on one connection until it fails or the object stops; true when it was
    // listening.
    bool serveOnce();
    // Sends what waits to be announced; false when the connection failed (what was not sent waits on).
    bool sendAnnouncements(pg_conn* connection);
    void wake();
    void drainWakes();

    const std::string url_;
    const Listener listener_;
    int wake_[2] = {-1, -1};  // a pipe: a byte written ends the thread's wait
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> waiting_;  // lines to announce
    std::thread thread_;
};

}  // namespace tessarion::backend
