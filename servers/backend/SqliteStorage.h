// The Storage of one SQLite file: WAL journal, busy time-out, prepared statements, schema migration.
#pragma once

#include "ConnectionPool.h"
#include "Schema.h"
#include "Storage.h"
#include "WriteQueue.h"
#include "base/Result.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <span>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace tessarion::backend {

class SqliteStorage final : public Storage {
public:
    bool reachable() override;
    // The schema this build creates and understands (kept in PRAGMA user_version).
    static constexpr int schemaVersion = schema::version;

    // Opens or creates the file, switches it to WAL and migrates it to schemaVersion. readers is the
    // number of connections kept for reading (at least 1); one more, on a thread of its own, serves
    // every write. Fails when the file cannot be opened or holds a newer schema than this build knows.
    static base::Result<std::unique_ptr<SqliteStorage>> open(const std::string& path, int readers);

    ~SqliteStorage() override;

    Lookup deviceHasAccount(std::string_view device) override;
    Creation createAccount(std::string_view name, std::string_view passwordHash, std::string_view device,
        std::int64_t unixSeconds, const Counters& start) override;
    AccountLookup findAccount(std::string_view name) override;
    Change setPasswordHash(std::string_view name, std::string_view passwordHash) override;
    Change setAvatar(const SessionUse& use, std::int64_t avatar) override;
    Change saveCounters(const SessionUse& use, const Counters& counters) override;
    Change addScore(const SessionUse& use, Board board, std::string_view language, std::int64_t points,
        std::int64_t second, std::int64_t unixSeconds, std::string_view matchTicket = {}) override;
    Change createSession(std::string_view name, std::string_view tokenHash, std::int64_t expiry,
        std::int64_t now) override;
    Change useSession(const SessionUse& use) override;
    Change reportCheat(const SessionUse& use, const CheatReport& report) override;
    SequenceState sequenceState(const SessionUse& use) override;
    std::optional<Ranking> ranking(Board board, std::string_view language, Period period, std::int64_t periodStart,
        std::string_view ownName) override;
    FriendRequest requestFriendship(const SessionUse& from, std::string_view to, std::int64_t unixSeconds) override;
    std::optional<std::vector<Peer>> pendingRequests(std::string_view name) override;
    std::optional<std::vector<Peer>> friends(std::string_view name) override;
    Change acceptRequest(const SessionUse& use, std::string_view requester) override;
    Change declineRequest(const SessionUse& use, std::string_view requester) override;
    Change removeFriend(const SessionUse& use, std::string_view other) override;
    Change reportWord(const SessionUse& use, std::string_view language, std::string_view word, std::string_view reason,
        std::int64_t unixSeconds, std::int64_t dayLimit) override;
    Lookup hasLoginMark(std::string_view name, std::string_view mark) override;
    Change addLoginMark(std::string_view name, std::string_view mark, std::int64_t unixSeconds) override;

    class Connection;  // one sqlite3 handle with its prepared statements

private:
    SqliteStorage() = default;

    // Every write runs on one thread, on one connection, in arrival order. Writes waiting together share
    // one transaction (each inside a savepoint of its own, so a write that fails undoes only itself):
    // one commit serves many, and request threads never contend for SQLite's write lock.
    struct WriteJob;
    // Runs work on the writer thread and waits for it; work returns true to keep its changes. Returns
    // whether the transaction holding it committed.
    bool runWrite(const std::function<bool(Connection&)>& work);
    void runBatch(std::span<WriteJob* const> batch);
    // runWrite for work that ends in a Change: its changes are kept when it answers Done.
    Change writeChange(const std::function<Change(Connection&)>& work);
    // A private write in one job: records use first and runs work only when the session takes it.
    // work returns false when it failed, and then neither its changes nor the use are kept. Done when
    // it all committed, SessionRefused (work not run) or Failed.
    Change runInSession(const SessionUse& use, const std::function<bool(Connection&)>& work);
    // runInSession for work that ends in a Change.
    Change changeInSession(const SessionUse& use, const std::function<Change(Connection&)>& work);
    std::unique_ptr<Connection> writer_;

    // Checkpoints (copying the WAL back into the database file, with its fsyncs) run mostly on a thread
    // of their own, PASSIVE so they never block the writer. That alone could let the WAL grow without
    // end under a steady stream of writes, so once it passes a limit the writer thread checkpoints
    // between transactions itself; the background passes leave it little to copy or sync by then.
    static int onCommit(void* storage, ::sqlite3* db, const char* name, int walFrames);
    void checkpointLoop(std::stop_token stop);
    std::unique_ptr<Connection> checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable_any checkpointWake_;
    bool checkpointWanted_ = false;

    // The reading connections: a read borrows one for its span.
    ConnectionPool<Connection> readers_;

    // Last: stopped and joined before the connections close. The writer finishes what is queued first.
    std::jthread checkpointThread_;
    std::unique_ptr<WriteQueue<WriteJob>> writes_;
};

}  // namespace tessarion::backend
