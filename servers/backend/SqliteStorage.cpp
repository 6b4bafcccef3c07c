// The Storage of one SQLite file: WAL journal, busy time-out, prepared statements, schema migration.
//
// One thread and one connection serve every write; the writes waiting together share one
// BEGIN IMMEDIATE transaction (so another process on the same file waits on the busy time-out rather
// than failing mid-transaction). Checkpoints run mostly on a thread of their own.
// Reads use a pool of connections and, thanks to WAL, never wait for the writer.
#include "SqliteStorage.h"

#include "NameKey.h"
#include "SqlTransaction.h"
#include "StorageSql.h"

#include "DatabaseFailures.h"

#include <sqlite3.h>

#include <array>
#include <algorithm>
#include <cassert>

namespace tessarion::backend {

namespace {

// Reads and writes take two separate paths through one SQLite file. A read borrows a pooled
// connection, runs a cached statement through Query and turns its Step into a result. A write
// packs its work into a function that runWrite or writeChange queues; runBatch runs it on writer_
// inside a savepoint, and the caller learns the outcome only after the shared transaction has
// ended. open migrates the schema before it opens the readers, and starts the checkpoint thread
// and the write queue last. After a commit, onCommit either checkpoints on the spot or wakes
// checkpointLoop through checkpointWanted_, which checkpointMutex_ guards.
constexpr int busyTimeoutMs = 5000;
// WAL sizes, in pages, at which a commit wakes the background checkpoint and at which the writer
// checkpoints itself.
constexpr int backgroundCheckpointFrames = 256;
// Must stay above backgroundCheckpointFrames, because onCommit tests this limit first: 255 frames
// do nothing, 256 to 8191 wake the background thread, 8192 or more make the writer checkpoint.
constexpr int writerCheckpointFrames = 8192;
// Most writes sharing one transaction.
constexpr std::size_t maxBatch = 256;

// tessarion_name_key(name) for the migration: the name's key, or NULL when it has none.
void nameKeyFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const auto key = bytes ? nameKey(std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(values[0])))) : std::nullopt;
    if (key) {
        sqlite3_result_text(context, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(context);
    }
}

enum class Sql {
    DeviceKnown,
    InsertAccount,
    FindAccount,
    AccountId,
    SetPassword,
    SetAvatar,
    SaveCounters,
    InsertScore,
    KeepBest,
    AddToSums,
    RankRows,
    RankOwn,
    AreFriends,
    RequestBetween,
    InsertRequest,
    PendingRequests,
    Friends,
    DeleteRequest,
    DeleteRequestsBetween,
    InsertFriend,
    DeleteFriendship,
    InsertSession,
    DropExpiredSessions,
    UseSession,
    SessionSeen,
    InsertMatchScore,
    InsertCheatReport,
    HasLoginMark,
    AddLoginMark,
    InsertReport,
    ReportedBefore,
    Begin,
    Commit,
    Rollback,
    Savepoint,
    Release,
    RollbackTo,
    Count,
};

// A score's four standings rows: ?1 board, ?2 language, ?3 .. ?6 the starts of its day, week, month and
// all time, ?7 account, ?8 points, ?9 second.
constexpr const char* standingsRows =
    "VALUES (?1, ?2, 0, ?3, ?7, ?8, ?9), (?1, ?2, 1, ?4, ?7, ?8, ?9), (?1, ?2, 2, ?5, ?7, ?8, ?9), (?1, ?2, 3, ?6, ?7, ?8, ?9) ";

// The shared texts in SQLite's spelling, then what only SQLite runs.
const std::array<std::string, static_cast<std::size_t>(Sql::Count)> statementTexts{
    sql::sqliteParameters(sql::deviceKnown),
    sql::sqliteParameters(sql::insertAccount),
    sql::sqliteParameters(sql::findAccount),
    sql::sqliteParameters(sql::accountId),
    sql::sqliteParameters(sql::setPassword),
    sql::sqliteParameters(sql::setAvatar),
    sql::sqliteParameters(sql::saveCounters),
    "INSERT INTO scores (account, board, lang, points, second, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    std::string(sql::insertStandings) + standingsRows + sql::keepBest,
    std::string(sql::insertStandings) + standingsRows + sql::addToSums,
    sql::sqliteParameters(sql::rankRows),
    sql::sqliteParameters(sql::rankOwn),
    sql::sqliteParameters(sql::areFriends),
    sql::sqliteParameters(sql::requestBetween),
    sql::sqliteParameters(sql::insertRequest),
    "SELECT a.name, a.avatar FROM friend_requests r JOIN accounts a ON a.id = r.requester "
    "WHERE r.target = (SELECT id FROM accounts WHERE name = ?1) ORDER BY r.at, r.rowid",
    "SELECT a.name, a.avatar FROM friends f JOIN accounts a ON a.id = f.friend "
    "WHERE f.account = (SELECT id FROM accounts WHERE name = ?1) ORDER BY a.name",
    sql::sqliteParameters(sql::deleteRequest),
    sql::sqliteParameters(sql::deleteRequestsBetween),
    sql::sqliteParameters(sql::insertFriend),
    sql::sqliteParameters(sql::deleteFriendship),
    sql::sqliteParameters(sql::insertSession),
    sql::sqliteParameters(sql::dropExpiredSessions),
    sql::sqliteParameters(sql::useSession()),
    sql::sqliteParameters(sql::sessionSeen),
    sql::sqliteParameters(sql::insertMatchScore),
    sql::sqliteParameters(sql::insertCheatReport()),
    sql::sqliteParameters(sql::hasLoginMark),
    sql::sqliteParameters(sql::addLoginMark),
    sql::sqliteParameters(sql::insertReport("(SELECT id FROM accounts WHERE name = $1)")),
    sql::sqliteParameters(sql::reportedBefore),
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT job",
    "RELEASE job",
    "ROLLBACK TO job",
};

}  // namespace

class SqliteStorage::Connection {
public:
    // WAL mode is stored in the file, but synchronous and foreign_keys are settings of the
    // connection and must be set at every open. A failure at any step returns through the
    // unique_ptr, whose destructor closes what was opened.
    static base::Result<std::unique_ptr<Connection>> open(const std::string& path)
    {
        auto connection = std::unique_ptr<Connection>(new Connection);
        // NOMUTEX turns off SQLite's own lock on the connection, so a connection may be used by
        // only one thread at a time. The writer thread, the checkpoint thread and the pool's
        // leases keep to that.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        // SQLite usually hands back a handle even when opening fails. The error text is read from
        // it and the destructor still closes it; a null handle means it could not be allocated.
        if (sqlite3_open_v2(path.c_str(), &connection->db_, flags, nullptr) != SQLITE_OK)
            return base::Error{connection->db_ ? sqlite3_errmsg(connection->db_) : "out of memory"};
        sqlite3_extended_result_codes(connection->db_, 1);
        // Set before the first statement, since a new connection has no busy handler and would get
        // SQLITE_BUSY at once when another one holds the lock.
        sqlite3_busy_timeout(connection->db_, busyTimeoutMs);
        // NORMAL: in WAL mode a commit is safe against a crash of the process (the data is in the
        // operating system's hands); only a power loss may drop the last commits.
        if (!connection->exec("PRAGMA journal_mode = WAL") || !connection->exec("PRAGMA synchronous = NORMAL") || !connection->exec("PRAGMA foreign_keys = ON"))
            return base::Error{sqlite3_errmsg(connection->db_)};
        return connection;
    }

    // Statements go first: a handle closed with live statements would linger until the last one is
    // finalized. Slots never prepared are null, which sqlite3_finalize and sqlite3_close_v2 both
    // accept.
    ~Connection()
    {
        for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }

    bool exec(const char* sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        DatabaseFailures::report("sqlite", (message ? message : sqlite3_errmsg(db_)));
        sqlite3_free(message);
        return false;
    }

    // The prepared statement, prepared on first use; null (logged) when it cannot be prepared.
    sqlite3_stmt* statement(Sql which)
    {
        sqlite3_stmt*& slot = statements_[static_cast<std::size_t>(which)];
        if (!slot && sqlite3_prepare_v3(db_, statementTexts[static_cast<std::size_t>(which)].c_str(), -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
            DatabaseFailures::report("sqlite", sqlite3_errmsg(db_));
            slot = nullptr;
        }
        return slot;
    }

    // Gives -1 when the version cannot be read. A newly created file reads 0, which makes open run
    // the migrations from the first entry.
    int userVersion()
    {
        sqlite3_stmt* statement = nullptr;
        int version = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            version = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        return version;
    }

    sqlite3* db() { return db_; }

private:
    Connection() = default;

    sqlite3* db_ = nullptr;
    // The empty braces matter: null is how statement() recognises a slot that is not prepared yet.
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Sql::Count)> statements_{};
};

namespace {

using Connection = SqliteStorage::Connection;

// One use of a prepared statement: parameters are bound in order, and the statement is reset when
// the use ends, so a cached statement never keeps a read open.
class Query {
public:
    enum class Step { Row,
        Done,
        Failed };

    // The statement comes from the connection's cache, so two live Query objects for the same Sql
    // on one connection would share bindings and position. One must end before the next begins, as
    // happens when accountId is called twice in a row.
    Query(Connection& connection, Sql which) : connection_(connection),
                                               statement_(connection.statement(which)) {}
    // Clearing the bindings also drops the pointers to text that was bound without a copy and may
    // be gone by the next use.
    ~Query()
    {
        if (statement_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Text is bound without a copy: it must outlive this Query.
    Query& bind(std::string_view text)
    {
        // SQLite numbers parameters from 1, so the index is raised before use. The length is
        // passed along, so the view needs no terminating zero; a view whose data pointer is null
        // binds SQL NULL.
        if (statement_) sqlite3_bind_text(statement_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Query& bind(std::int64_t value)
    {
        if (statement_) sqlite3_bind_int64(statement_, ++index_, value);
        return *this;
    }

    Step step()
    {
        if (!statement_) return Step::Failed;
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) return Step::Row;
        if (code == SQLITE_DONE) return Step::Done;
        DatabaseFailures::report("sqlite", sqlite3_errmsg(connection_.db()));
        return Step::Failed;
    }

    // Runs a statement that returns no rows.
    bool run() { return step() == Step::Done; }

    // Columns count from 0 and may be read only after step() gave Row. SQL NULL reads as 0.
    std::int64_t integer(int column) { return sqlite3_column_int64(statement_, column); }
    std::string text(int column)
    {
        // sqlite3_column_text must come before sqlite3_column_bytes, because it may convert the
        // value and the byte count has to describe the converted text. SQL NULL becomes an empty
        // string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }

private:
    Connection& connection_;
    sqlite3_stmt* statement_;
    int index_ = 0;
};

// The id of the account called name: a value, nothing when there is none, or failed set.
std::optional<std::int64_t> accountId(Connection& connection, std::string_view name, bool& failed)
{
    // failed is only ever set here, never cleared, so a caller can start it at false, look up two
    // names and test it once. Without it, a failed read would look like an unknown account.
    Query query(connection, Sql::AccountId);
    query.bind(name);
    switch (query.step()) {
        case Query::Step::Row:
            return query.integer(0);
        case Query::Step::Done:
            return std::nullopt;
        case Query::Step::Failed:
            break;
    }
    failed = true;
    return std::nullopt;
}

// Runs an UPDATE of one account; Done when it changed a row.
Change updateAccount(Connection& connection, Query& query)
{
    if (!query.run()) return Change::Failed;
    // sqlite3_changes describes the latest finished INSERT, UPDATE or DELETE, so it is read only
    // after a successful run. A row rewritten with the values it already had counts too, so saving
    // the same avatar again gives Done.
    return sqlite3_changes(connection.db()) > 0 ? Change::Done : Change::NotFound;
}

bool runStatement(Connection& connection, Sql which)
{
    Query query(connection, which);
    return query.run();
}

// Whether a query that looks for one row found it.
Lookup existence(Query& query)
{
    switch (query.step()) {
        case Query::Step::Row:
            return Lookup::Found;
        case Query::Step::Done:
            return Lookup::Missing;
        case Query::Step::Failed:
            break;
    }
    return Lookup::Failed;
}

}  // namespace

// Lives on the stack of runWrite and points to the caller's function, so both must last until the
// queue is done with the job. committed starts false, so a job counts as failed until runBatch
// settles it.
struct SqliteStorage::WriteJob {
    const std::function<bool(Connection&)>* work = nullptr;
    bool committed = false;
};

// Only asks the checkpoint thread to stop; the joining happens as the members are destroyed.
// writes_ goes first and may still commit queued work, whose onCommit calls find the mutex and the
// condition variable alive because these are declared earlier.
SqliteStorage::~SqliteStorage()
{
    checkpointThread_.request_stop();
    checkpointWake_.notify_all();
}

// Runs on the writer's thread once a commit is done and the write lock released. walFrames is the
// total in the WAL, not the size of this commit: small commits add up until 300 frames, say, wake
// the background thread.
int SqliteStorage::onCommit(void* storage, sqlite3* db, const char*, int walFrames)
{
    auto& self = *static_cast<SqliteStorage*>(storage);
    if (walFrames >= writerCheckpointFrames) {
        // PASSIVE copies what it can without waiting for readers. The result is ignored because a
        // later commit that still finds the WAL this long tries again.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (walFrames >= backgroundCheckpointFrames) {
        {
            // Setting the flag under the mutex keeps the wake-up from slipping in between the
            // loop's test of the flag and its going to sleep.
            const std::lock_guard lock(self.checkpointMutex_);
            self.checkpointWanted_ = true;
        }
        self.checkpointWake_.notify_one();
    }
    // Any other code would make the COMMIT report an error although its data is already committed.
    return SQLITE_OK;
}

void SqliteStorage::checkpointLoop(std::stop_token stop)
{
    while (true) {
        {
            std::unique_lock lock(checkpointMutex_);
            if (!checkpointWake_.wait(lock, stop, [&] { return checkpointWanted_; })) return;
            checkpointWanted_ = false;
        }
        const int code = sqlite3_wal_checkpoint_v2(checkpointer_->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
            nullptr);
        if (code != SQLITE_OK && code != SQLITE_BUSY) DatabaseFailures::report("sqlite", std::string("checkpoint: ") + sqlite3_errstr(code));
    }
}

// Must not be called from inside work: the one writer thread would wait for itself. True does not
// mean that work kept its changes, only that the batch committed, so the work must pass its own
// outcome out.
bool SqliteStorage::runWrite(const std::function<bool(Connection&)>& work)
{
    WriteJob job{&work};
    writes_->run(job);
    return job.committed;
}

// With three jobs of which the second returns false, only the second's changes are undone, the
// first and third commit, and all three get committed = true. If the transaction itself fails, all
// three get false, even a job whose work succeeded.
void SqliteStorage::runBatch(std::span<WriteJob* const> batch)
{
    Connection& connection = *writer_;
    const auto settle = [&](bool committed) {
        for (WriteJob* job : batch) job->committed = committed;
    };
    // Nothing has run yet at this point, for example when another process kept the lock beyond the
    // time-out, so the whole batch can simply be reported as failed.
    if (!runStatement(connection, Sql::Begin)) return settle(false);
    const auto abandon = [&] {
        // Some errors end the transaction by themselves; only an open one needs rolling back.
        if (!sqlite3_get_autocommit(connection.db())) runStatement(connection, Sql::Rollback);
        settle(false);
    };
    for (WriteJob* job : batch) {
        if (!runStatement(connection, Sql::Savepoint)) return abandon();
        const bool keep = (*job->work)(connection);
        // Tested before the savepoint is touched, since that is gone along with the transaction.
        // Changes of earlier jobs are lost too and later jobs do not run, hence false for the
        // whole batch.
        if (sqlite3_get_autocommit(connection.db())) return settle(false);  // an error rolled everything back
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE below is
        // needed in both cases. It also frees the name for the next job.
        if (!keep && !runStatement(connection, Sql::RollbackTo)) return abandon();
        if (!runStatement(connection, Sql::Release)) return abandon();
    }
    // A COMMIT that fails can leave the transaction open; abandon then rolls it back so that the
    // next batch can begin.
    if (!runStatement(connection, Sql::Commit)) return abandon();
    settle(true);
}

base::Result<std::unique_ptr<SqliteStorage>> SqliteStorage::open(const std::string& path, int readers)
{
    assert(readers >= 1 && "at least one reading connection");
    auto storage = std::unique_ptr<SqliteStorage>(new SqliteStorage);
    storage->writer_ = TRY(Connection::open(path));

    Connection& writer = *storage->writer_;
    if (sqlite3_create_function_v2(writer.db(), "tessarion_name_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            &nameKeyFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
        return base::Error{sqlite3_errmsg(writer.db())};
    {
        // Immediate: another process on the file waits on the busy time-out, not mid-transaction.
        SqlTransaction<Connection> transaction(writer, "BEGIN IMMEDIATE");
        if (!transaction.begun()) return base::Error{sqlite3_errmsg(writer.db())};
        const int version = writer.userVersion();
        if (version < 0 || version > schemaVersion) return base::Error{"the database has schema version " + std::to_string(version) + "; this build knows up to " + std::to_string(schemaVersion)};
        for (int step = version; step < schemaVersion; ++step) {
            const std::string bump = "PRAGMA user_version = " + std::to_string(step + 1);
            if (!writer.exec(schema::migrations(schema::Dialect::Sqlite)[static_cast<std::size_t>(step)].c_str()) || !writer.exec(bump.c_str())) return base::Error{"schema migration to version " + std::to_string(step + 1) + " failed"};
        }
        if (!transaction.commit()) return base::Error{sqlite3_errmsg(writer.db())};
    }

    for (int i = 0; i < readers; ++i) {
        storage->readers_.add(TRY(Connection::open(path)));
    }
    storage->checkpointer_ = TRY(Connection::open(path));
    sqlite3_wal_hook(writer.db(), &SqliteStorage::onCommit, storage.get());
    storage->checkpointThread_ = std::jthread([raw = storage.get()](std::stop_token stop) { raw->checkpointLoop(stop); });
    storage->writes_ = std::make_unique<WriteQueue<WriteJob>>(1, maxBatch,
        [raw = storage.get()](std::size_t, std::span<WriteJob* const> batch) { raw->runBatch(batch); });
    return storage;
}

bool SqliteStorage::reachable()
{
    auto lease = readers_.borrow();
    return lease->exec("SELECT count(*) FROM sqlite_master");
}

Lookup SqliteStorage::deviceHasAccount(std::string_view device)
{
    auto lease = readers_.borrow();
    Query query(*lease, Sql::DeviceKnown);
    query.bind(device);
    return existence(query);
}

Creation SqliteStorage::createAccount(std::string_view name, std::string_view passwordHash, std::string_view device,
    std::int64_t unixSeconds, const Counters& start)
{
    const auto key = nameKey(name);
    if (!key) return Creation::Failed;
    Creation outcome = Creation::Failed;
    const bool committed = runWrite([&](Connection& connection) {
        Query query(connection, Sql::InsertAccount);
        query.bind(name).bind(passwordHash).bind(device).bind(unixSeconds).bind(*key);
        query.bind(start.coins);
        for (const StockColumn& stock : stockColumns) query.bind(start.*stock.field);
        if (!query.run()) return false;
        outcome = sqlite3_changes(connection.db()) > 0 ? Creation::Created : Creation::NameTaken;
        return outcome == Creation::Created;
    });
    return committed ? outcome : Creation::Failed;
}

AccountLookup SqliteStorage::findAccount(std::string_view name)
{
    auto lease = readers_.borrow();
    Query query(*lease, Sql::FindAccount);
    query.bind(name);
    AccountLookup result;
    switch (query.step()) {
        case Query::Step::Row:
            result.status = Lookup::Found;
            result.account.passwordHash = query.text(0);
            result.account.counters = countersInStoredOrder([&](int i) { return query.integer(1 + i); });
            result.account.avatar = query.integer(8);
            break;
        case Query::Step::Done:
            result.status = Lookup::Missing;
            break;
        case Query::Step::Failed:
            result.status = Lookup::Failed;
            break;
    }
    return result;
}

// The lambda may capture the views by reference because writeChange does not return before the
// work has run. The same holds for the other writes here.
Change SqliteStorage::setPasswordHash(std::string_view name, std::string_view passwordHash)
{
    return writeChange([&](Connection& connection) {
        Query query(connection, Sql::SetPassword);
        query.bind(name).bind(passwordHash);
        return updateAccount(connection, query);
    });
}

Change SqliteStorage::setAvatar(const SessionUse& use, std::int64_t avatar)
{
    return changeInSession(use, [&](Connection& connection) {
        Query query(connection, Sql::SetAvatar);
        query.bind(use.name).bind(avatar);
        return updateAccount(connection, query);
    });
}

Change SqliteStorage::saveCounters(const SessionUse& use, const Counters& c)
{
    return changeInSession(use, [&](Connection& connection) {
        Query query(connection, Sql::SaveCounters);
        query.bind(use.name).bind(c.coins);
        for (const StockColumn& stock : stockColumns) query.bind(c.*stock.field);
        query.bind(c.level).bind(c.xp);
        return updateAccount(connection, query);
    });
}

Change SqliteStorage::addScore(const SessionUse& use, Board board, std::string_view language, std::int64_t points,
    std::int64_t second, std::int64_t unixSeconds, std::string_view matchTicket)
{
    return changeInSession(use, [&](Connection& connection) {
        bool failed = false;
        const auto account = accountId(connection, use.name, failed);
        if (failed) return Change::Failed;
        if (!account) return Change::NotFound;
        if (!matchTicket.empty()) {
            Query once(connection, Sql::InsertMatchScore);
            once.bind(use.name).bind(matchTicket);
            if (!once.run()) return Change::Failed;
            if (sqlite3_changes(connection.db()) == 0) return Change::NotFound;
        }
        const std::string_view letter = sql::boardText(board);
        Query insert(connection, Sql::InsertScore);
        insert.bind(*account).bind(letter).bind(language).bind(points).bind(second).bind(unixSeconds);
        if (!insert.run()) return Change::Failed;
        // One statement folds the result into its day, week, month and all-time standings.
        Query standings(connection, board == Board::Single ? Sql::KeepBest : Sql::AddToSums);
        standings.bind(letter).bind(language);
        for (const Period period : allPeriods) standings.bind(periodStart(period, unixSeconds));
        standings.bind(*account).bind(points).bind(second);
        if (!standings.run()) return Change::Failed;
        return Change::Done;
    });
}

std::optional<Ranking> SqliteStorage::ranking(Board board, std::string_view language, Period period,
    std::int64_t start, std::string_view ownName)
{
    auto lease = readers_.borrow();
    const std::string_view letter = sql::boardText(board);
    // Compared with the period column, which addScore fills with 0 for day up to 3 for all time,
    // so the enumerators of Period must keep those values.
    const auto periodIndex = static_cast<std::int64_t>(period);
    Ranking ranking;
    {
        // The inner block ends this query, and with it the read it holds open, before the rows are
        // fetched.
        Query own(*lease, Sql::RankOwn);
        own.bind(letter).bind(language).bind(periodIndex).bind(start).bind(ownName);
        switch (own.step()) {
            case Query::Step::Row:
                ranking.own = OwnResult{own.integer(0), own.integer(1)};
                break;
            case Query::Step::Done:
                break;
            case Query::Step::Failed:
                return std::nullopt;
        }
    }
    Query rows(*lease, Sql::RankRows);
    rows.bind(letter).bind(language).bind(periodIndex).bind(start).bind(static_cast<std::int64_t>(rankingRows));
    while (true) {
        switch (rows.step()) {
            case Query::Step::Row:
                ranking.rows.push_back(BoardRow{rows.text(0), rows.integer(1), rows.integer(2), rows.integer(3)});
                continue;
            case Query::Step::Done:
                return ranking;
            case Query::Step::Failed:
                // Rows gathered so far are dropped, so a caller never takes a partial ranking for
                // a complete one.
                return std::nullopt;
        }
    }
}

FriendRequest SqliteStorage::requestFriendship(const SessionUse& from, std::string_view to,
    std::int64_t unixSeconds)
{
    assert(from.name != to && "a player cannot befriend themselves");
    FriendRequest outcome = FriendRequest::Failed;
    const Change run = runInSession(from, [&](Connection& connection) {
        bool failed = false;
        const auto requester = accountId(connection, from.name, failed);
        const auto target = accountId(connection, to, failed);
        if (failed) return false;
        if (!requester || !target) {
            outcome = requester ? FriendRequest::NoSuchTarget : FriendRequest::NoSuchRequester;
            return true;
        }
        const auto exists = [&](Sql which) -> std::optional<bool> {
            Query query(connection, which);
            query.bind(*requester).bind(*target);
            const Query::Step step = query.step();
            if (step == Query::Step::Failed) return std::nullopt;
            return step == Query::Step::Row;
        };
        const auto friends = exists(Sql::AreFriends);
        const auto requested = friends && !*friends ? exists(Sql::RequestBetween) : std::optional<bool>(false);
        if (!friends || !requested) return false;
        if (*friends || *requested) {
            outcome = *friends ? FriendRequest::AlreadyFriends : FriendRequest::AlreadyRequested;
            return true;
        }
        Query insert(connection, Sql::InsertRequest);
        insert.bind(*requester).bind(*target).bind(unixSeconds);
        if (!insert.run()) return false;
        outcome = FriendRequest::Stored;
        return true;
    });
    if (run == Change::SessionRefused) return FriendRequest::SessionRefused;
    return run == Change::Done ? outcome : FriendRequest::Failed;
}

namespace {

// Both statements used here return name and avatar in columns 0 and 1. For an unknown name the
// inner SELECT yields NULL, which matches nothing, so the result is an empty list and not a
// failure.
std::optional<std::vector<Peer>> peers(Connection& connection, Sql which, std::string_view name)
{
    Query query(connection, which);
    query.bind(name);
    std::vector<Peer> result;
    while (true) {
        switch (query.step()) {
            case Query::Step::Row:
                result.push_back(Peer{query.text(0), query.integer(1)});
                continue;
            case Query::Step::Done:
                return result;
            case Query::Step::Failed:
                return std::nullopt;
        }
    }
}

}  // namespace

// Requests made in the same second are ordered by rowid, which keeps the order stable.
std::optional<std::vector<Peer>> SqliteStorage::pendingRequests(std::string_view name)
{
    auto lease = readers_.borrow();
    return peers(*lease, Sql::PendingRequests, name);
}

// Names sort by SQLite's default byte comparison, so "Zoe" comes before "adam".
std::optional<std::vector<Peer>> SqliteStorage::friends(std::string_view name)
{
    auto lease = readers_.borrow();
    return peers(*lease, Sql::Friends, name);
}

namespace {

// Deletes the row of the two accounts that `which` names (bound as ?1 = other, ?2 = name). NotFound
// when an account or the row is missing.
Change deletePair(Connection& connection, std::string_view name, std::string_view other, Sql which)
{
    bool failed = false;
    const auto nameId = accountId(connection, name, failed);
    const auto otherId = accountId(connection, other, failed);
    if (failed) return Change::Failed;
    if (!nameId || !otherId) return Change::NotFound;
    Query query(connection, which);
    // The other account is bound first: for a request it is the one who asked, and name is the one
    // who was asked. Swapping them would look for a request in the opposite direction.
    query.bind(*otherId).bind(*nameId);
    if (!query.run()) return Change::Failed;
    return sqlite3_changes(connection.db()) > 0 ? Change::Done : Change::NotFound;
}

}  // namespace

Change SqliteStorage::acceptRequest(const SessionUse& use, std::string_view requester)
{
    // Removes the request (and one the other way, if any) and stores the friendship both ways.
    return changeInSession(use, [&](Connection& connection) {
        const Change removed = deletePair(connection, use.name, requester, Sql::DeleteRequest);
        if (removed != Change::Done) return removed;
        bool failed = false;
        const auto target = accountId(connection, use.name, failed);
        const auto from = accountId(connection, requester, failed);
        if (failed || !target || !from) return Change::Failed;
        Query dropOther(connection, Sql::DeleteRequestsBetween);
        dropOther.bind(*from).bind(*target);
        if (!dropOther.run()) return Change::Failed;
        Query befriend(connection, Sql::InsertFriend);
        befriend.bind(*from).bind(*target);
        return befriend.run() ? Change::Done : Change::Failed;
    });
}

Lookup SqliteStorage::hasLoginMark(std::string_view name, std::string_view mark)
{
    auto lease = readers_.borrow();
    Query query(*lease, Sql::HasLoginMark);
    query.bind(name).bind(mark);
    return existence(query);
}

Change SqliteStorage::addLoginMark(std::string_view name, std::string_view mark, std::int64_t unixSeconds)
{
    return writeChange([&](Connection& connection) {
        Query query(connection, Sql::AddLoginMark);
        query.bind(name).bind(mark).bind(unixSeconds);
        return updateAccount(connection, query);
    });
}

// NotFound makes the job return false, which undoes only its own savepoint; if the batch then
// commits, the caller still gets NotFound. If the batch fails, the answer is Failed whatever the
// work had found.
Change SqliteStorage::writeChange(const std::function<Change(Connection&)>& work)
{
    Change outcome = Change::Failed;
    const bool committed = runWrite([&](Connection& connection) {
        outcome = work(connection);
        return outcome == Change::Done;
    });
    return committed ? outcome : Change::Failed;
}

Change SqliteStorage::createSession(std::string_view name, std::string_view tokenHash, std::int64_t expiry,
    std::int64_t now)
{
    return writeChange([&](Connection& connection) {
        Query drop(connection, Sql::DropExpiredSessions);
        drop.bind(name).bind(tokenHash).bind(expiry).bind(now);
        if (!drop.run()) return Change::Failed;
        Query insert(connection, Sql::InsertSession);
        insert.bind(name).bind(tokenHash).bind(expiry);
        return insert.run() ? Change::Done : Change::Failed;
    });
}

namespace {

// Records use in the open transaction: Done when the session took it, NotFound when it did not.
Change takeUse(Connection& connection, const SessionUse& use)
{
    Query query(connection, Sql::UseSession);
    query.bind(use.name).bind(use.tokenHash).bind(use.sequence).bind(use.now).bind(use.renewedExpiry);
    return updateAccount(connection, query);
}

}  // namespace

Change SqliteStorage::useSession(const SessionUse& use)
{
    return writeChange([&](Connection& connection) { return takeUse(connection, use); });
}

SequenceState SqliteStorage::sequenceState(const SessionUse& use)
{
    auto lease = readers_.borrow();
    Query query(*lease, Sql::SessionSeen);
    query.bind(use.name).bind(use.tokenHash).bind(use.now);
    if (query.step() != Query::Step::Row) return SequenceState::NoSession;
    return sequenceStateOf(query.integer(0), query.integer(1), use.sequence);
}

Change SqliteStorage::runInSession(const SessionUse& use, const std::function<bool(Connection&)>& work)
{
    Change taken = Change::Failed;
    bool worked = false;
    const bool committed = runWrite([&](Connection& connection) {
        taken = takeUse(connection, use);
        worked = taken == Change::Done && work(connection);
        return worked;
    });
    if (taken == Change::NotFound) return Change::SessionRefused;
    return committed && worked ? Change::Done : Change::Failed;
}

Change SqliteStorage::changeInSession(const SessionUse& use, const std::function<Change(Connection&)>& work)
{
    Change outcome = Change::Failed;
    const Change run = runInSession(use, [&](Connection& connection) {
        outcome = work(connection);
        return outcome != Change::Failed;
    });
    return run == Change::Done ? outcome : run;
}

Change SqliteStorage::reportCheat(const SessionUse& use, const CheatReport& report)
{
    return changeInSession(use, [&](Connection& connection) {
        Query insert(connection, Sql::InsertCheatReport);
        insert.bind(use.name).bind(report.match).bind(report.room).bind(report.reported).bind(report.reason).bind(report.at);
        return insert.run() ? Change::Done : Change::Failed;
    });
}

Change SqliteStorage::reportWord(const SessionUse& use, std::string_view language, std::string_view word,
    std::string_view reason, std::int64_t unixSeconds, std::int64_t dayLimit)
{
    return changeInSession(use, [&](Connection& connection) {
        Query insert(connection, Sql::InsertReport);
        insert.bind(use.name).bind(language).bind(word).bind(reason).bind(unixSeconds).bind(unixSeconds - reportDaySeconds).bind(dayLimit);
        const Change kept = updateAccount(connection, insert);
        if (kept != Change::NotFound) return kept;
        Query before(connection, Sql::ReportedBefore);
        before.bind(use.name).bind(language).bind(word);
        const Lookup found = existence(before);
        return found == Lookup::Found ? Change::Done : found == Lookup::Missing ? Change::NotFound
                                                                                : Change::Failed;
    });
}

Change SqliteStorage::declineRequest(const SessionUse& use, std::string_view requester)
{
    return changeInSession(use, [&](Connection& connection) { return deletePair(connection, use.name, requester, Sql::DeleteRequest); });
}

Change SqliteStorage::removeFriend(const SessionUse& use, std::string_view other)
{
    return changeInSession(use, [&](Connection& connection) { return deletePair(connection, use.name, other, Sql::DeleteFriendship); });
}

}  // namespace tessarion::backend
