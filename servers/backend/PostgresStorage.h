// The Storage of a PostgreSQL database that several backend nodes may share: a pool of connections
// with prepared statements, a transaction for every write of more than one row, writes of one account
// grouped several to a commit, schema migration, and the login and sign-up counts in a table, so that a
// lock set through one node holds on all of them.
#pragma once

#include "ConnectionPool.h"
#include "Schema.h"
#include "LimitStore.h"
#include "base/Result.h"
#include "Storage.h"
#include "WriteQueue.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace tessarion::backend {

class PostgresStorage final : public Storage {
public:
    // The schema this build creates and understands (kept in the table schema_version).
    static constexpr int schemaVersion = schema::version;

    // Connections that write the single-statement writes, several requests to a transaction.
    static constexpr int writerConnections = 8;

    // Connects connections times to url (a libpq connection URI, "postgresql://..."), plus the
    // writerConnections, and migrates the database to schemaVersion (one node at a time, under an
    // advisory lock). Fails when the database cannot be reached or holds a newer schema than this
    // build knows.
    static base::Result<std::unique_ptr<PostgresStorage>> open(const std::string& url, int connections);

    ~PostgresStorage() override;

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
    LimitStore* sharedLimits() override;
    bool reachable() override;

    class Connection;  // one libpq connection with its prepared statements

private:
    PostgresStorage();

    class Limits;  // the LimitStore on the table login_limits

    // Every request borrows one for its span; one that the server dropped is reconnected as it is lent.
    ConnectionPool<Connection> pool_;
    std::unique_ptr<Limits> limits_;

    // The writes that are one statement on one account (account creation, password, sessions, avatar,
    // counters, scores, login marks) wait in writes_ for the writer connection their account's name chooses; each writer sends
    // what waits for it as one transaction in one round trip, so a single commit, and a single flush of
    // the log to disk, answers them all.
    struct WriteJob;
    void write(WriteJob& job);
    void runBatch(Connection& connection, std::span<WriteJob* const> batch);
    std::vector<std::unique_ptr<Connection>> writers_;
    std::unique_ptr<WriteQueue<WriteJob>> writes_;  // last: its threads stop before the connections close
};

}  // namespace tessarion::backend
