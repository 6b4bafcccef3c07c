// The Storage of a PostgreSQL database shared by any number of backend nodes.
//
// Reads and the writes that span two accounts borrow a connection from the pool. Reads are single
// statements; every write of more than one row runs in one transaction (READ COMMITTED). Writes that
// depend on two accounts (friends and requests) first lock both account rows so that two nodes cannot
// interleave them, and then take the session use of the private write in the same transaction.
//
// The writes of one account that are a single statement each go through the writer connections, the
// account's name choosing the connection. Each writer sends the requests waiting for it as one
// transaction in one round trip (pipelined), so one commit answers them all, and since all writes of an
// account take the same writer, two transactions of one node never wait on the same rows for each
// other's flush to disk. Nothing is answered before its commit returns, so an answered write survives
// a crash of the backend or of the database. Rows are locked in the order of the account names, in
// batches and in friend writes alike, so transactions of several nodes do not wait on each other in a
// cycle; should the server still break a batch (a deadlock it found, one failing write), the batch is
// undone and its writes run again one by one, each with its own answer.

#include "PostgresStorage.h"

#include "NameKey.h"
#include "SqlTransaction.h"
#include "StorageSql.h"

#include "DatabaseFailures.h"
#include "common/Metrics.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <span>
#include <vector>

namespace tessarion::backend {

namespace {

// The migration after which fillNameKeys gives existing accounts their name keys.
constexpr int nameKeysAt = 3;

// Any constant will do: it only has to be the same for every node.
constexpr const char* migrationLock = "SELECT pg_advisory_xact_lock(7343501)";

enum class Sql {
    DeviceKnown,
    InsertAccount,
    FindAccount,
    AccountId,
    LockPair,
    SetPassword,
    SetAvatarInSession,
    SaveCountersInSession,
    ScoreKeepingBest,
    ScoreAddingToSums,
    Ranking,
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
    UseSession,
    CheatReportInSession,
    SessionSeen,
    HasLoginMark,
    AddLoginMark,
    LimitRead,
    LimitEnsure,
    LimitLock,
    LimitWrite,
    LimitErase,
    LimitPrune,
    ReportInSession,
    Count,
};

// A private write is one statement that opens with this: it locks the account row ($1 the name) and
// then takes the session use, its parameters numbered from `from` (sql::useSession); `used` holds a row
// when the session took it, and the write proper runs only then. The statement answers one row:
// whether the use was taken, and how many rows the write changed. Every statement that touches a
// session row locks its account's row first, as the friend writes do too, so locks are only ever
// waited for in the order of the account names.
std::string sessionFirst(int from)
{
    // The count is never negative: it only makes the account's lock come before the session's.
    return "WITH locked AS (SELECT id FROM accounts WHERE name = $1 FOR NO KEY UPDATE), used AS (" +
        sql::useSession(from) + " AND (SELECT count(*) FROM locked) >= 0 RETURNING 1)";
}
constexpr const char* sessionTaken = " SELECT (SELECT count(*) FROM used)";

// One of the account's single-row updates once the session took its use.
std::string updateInSession(const char* update, int from)
{
    return sessionFirst(from) + ", done AS (" + update + " AND EXISTS (SELECT 1 FROM used) RETURNING 1)" +
        sessionTaken + ", (SELECT count(*) FROM done)";
}

// One statement (one round trip, one transaction) keeps a score and folds it into its day, week, month
// and all-time standings, then one of the conflict clauses; it answers how many results it kept (0: no
// such account), after whether the session ($12 ..) took its use.
// A match ticket ($11, empty for none) is taken once per player: when this player's score of that
// match is kept already, nothing is.
constexpr const char* insertScore =
    ", account AS (SELECT id FROM locked WHERE EXISTS (SELECT 1 FROM used)), "
    "once AS (INSERT INTO match_scores (ticket, name) SELECT $11::text, $1 FROM account WHERE $11::text <> '' "
    "ON CONFLICT DO NOTHING RETURNING 1), "
    "score AS (INSERT INTO scores (account, board, lang, points, second, at) "
    "SELECT id, $2::text, $3::text, $8::bigint, $9::bigint, $10::bigint FROM account "
    "WHERE $11::text = '' OR EXISTS (SELECT 1 FROM once) RETURNING account), "
    "folded AS (";
constexpr const char* scoreStandings =
    "SELECT $2::text, $3::text, p.period, p.start, score.account, $8::bigint, $9::bigint FROM score, "
    "(VALUES (0, $4::bigint), (1, $5::bigint), (2, $6::bigint), (3, $7::bigint)) AS p(period, start) ";
constexpr const char* countKept = ") SELECT (SELECT count(*) FROM used), count(*) FROM score";

// The shared texts, then what only PostgreSQL runs.
const std::array<std::string, static_cast<std::size_t>(Sql::Count)> statementTexts{
    sql::deviceKnown,
    sql::insertAccount,
    sql::findAccount,
    sql::accountId,
    // In name order, as the writer connections take them; NO KEY UPDATE leaves the rows free for the
    // key share of a score written at the same time.
    "SELECT id, name FROM accounts WHERE name = $1 OR name = $2 ORDER BY name COLLATE \"C\" FOR NO KEY UPDATE",
    sql::setPassword,
    updateInSession(sql::setAvatar, 3),
    updateInSession(sql::saveCounters, 9),
    sessionFirst(12) + insertScore + sql::insertStandings + scoreStandings + sql::keepBest + countKept,
    sessionFirst(12) + insertScore + sql::insertStandings + scoreStandings + sql::addToSums + countKept,
    // A ranking in one round trip: the player's own result first (marked 1, when there is one), then the rows.
    "SELECT 1 AS own, 0::bigint AS place, s.points, s.second, NULL::text, NULL::bigint FROM standings s "
    "JOIN accounts a ON a.id = s.account "
    "WHERE s.board = $1 AND s.lang = $2 AND s.period = $3 AND s.start = $4 AND a.name = $5 "
    "UNION ALL SELECT 0, row_number() OVER (ORDER BY s.points DESC, s.second DESC, s.account), s.points, s.second, "
    "a.name, a.avatar FROM (SELECT * FROM standings WHERE board = $1 AND lang = $2 AND period = $3 AND start = $4 "
    "ORDER BY points DESC, second DESC, account LIMIT $6) s JOIN accounts a ON a.id = s.account "
    "ORDER BY own DESC, place",
    sql::areFriends,
    sql::requestBetween,
    sql::insertRequest,
    "SELECT a.name, a.avatar FROM friend_requests r JOIN accounts a ON a.id = r.requester "
    "WHERE r.target = (SELECT id FROM accounts WHERE name = $1) ORDER BY r.at, r.seq",
    "SELECT a.name, a.avatar FROM friends f JOIN accounts a ON a.id = f.friend "
    "WHERE f.account = (SELECT id FROM accounts WHERE name = $1) ORDER BY a.name COLLATE \"C\"",
    sql::deleteRequest,
    sql::deleteRequestsBetween,
    sql::insertFriend,
    sql::deleteFriendship,
    std::string("WITH dropped AS (") + sql::dropExpiredSessions + ") " + sql::insertSession,
    sessionFirst(2) + sessionTaken,
    // Answers, after whether the session took the use, 1 (kept now or before) once it did.
    sessionFirst(7) + ", done AS (" + sql::insertCheatReport("EXISTS (SELECT 1 FROM used)") + " RETURNING 1)" +
        sessionTaken + ", (SELECT count(*) FROM used)",
    sql::sessionSeen,
    sql::hasLoginMark,
    sql::addLoginMark,
    "SELECT count, last_ms, locked_until_ms, expires_ms FROM login_limits WHERE key = $1",
    "INSERT INTO login_limits (key) VALUES ($1) ON CONFLICT DO NOTHING",
    "SELECT count, last_ms, locked_until_ms, expires_ms FROM login_limits WHERE key = $1 FOR UPDATE",
    "UPDATE login_limits SET count = $2, last_ms = $3, locked_until_ms = $4, expires_ms = $5 WHERE key = $1",
    "DELETE FROM login_limits WHERE key = $1",
    "DELETE FROM login_limits WHERE expires_ms <= $1",
    // A word report ($1 .. $7 as sql::insertReport, the session from $8) answers whether the use was
    // taken, then 1 when the report is kept now or was kept before.
    sessionFirst(8) + ", done AS (" + sql::insertReport("locked", " AND EXISTS (SELECT 1 FROM used)") +
        " RETURNING 1), earlier AS (SELECT 1 FROM word_reports r, locked WHERE r.account = locked.id "
        "AND r.lang = $2 AND r.word = $3)" +
        sessionTaken + ", (SELECT count(*) FROM done) + (SELECT count(*) FROM earlier)",
};

// The name a statement is prepared under on every connection.
const std::string& statementName(Sql which)
{
    static const auto names = [] {
        std::array<std::string, statementTexts.size()> all;
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = std::string("s").append(std::to_string(i));
        return all;
    }();
    return names[static_cast<std::size_t>(which)];
}

using ResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A statement's parameter as libpq takes it: text.
class Param {
public:
    Param(std::string_view text) : text_(text) {}
    Param(const char* text) : text_(text) {}
    Param(std::int64_t value) : text_(std::to_string(value)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Most writes one transaction of a writer connection carries.
constexpr std::size_t maxBatch = 128;

}  // namespace

// One single-statement write of one account, bound as $1 = the account's name.
struct PostgresStorage::WriteJob {
    Sql statement;
    std::vector<Param> params;
    ResultHandle result{nullptr, &PQclear};  // once answered: the statement's result, or null when it failed
};

class PostgresStorage::Connection {
public:
    // Connects; the error is libpq's message when that fails.
    static base::Result<std::unique_ptr<Connection>> open(const std::string& url)
    {
        auto connection = std::unique_ptr<Connection>(new Connection);
        connection->conn_ = PQconnectdb(url.c_str());
        if (PQstatus(connection->conn_) != CONNECTION_OK) return base::Error{PQerrorMessage(connection->conn_)};
        return connection;
    }

    ~Connection() { PQfinish(conn_); }

    // Prepares the statements (after the schema exists).
    bool prepare()
    {
        for (std::size_t i = 0; i < statementTexts.size(); ++i) {
            const std::string& name = statementName(static_cast<Sql>(i));
            ResultHandle result(PQprepare(conn_, name.c_str(), statementTexts[i].c_str(), 0, nullptr), &PQclear);
            if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
                DatabaseFailures::report("postgresql", PQresultErrorMessage(result.get()));
                return false;
            }
        }
        return true;
    }

    // Reconnects a connection that the server dropped (a restart, a network fault), with its statements.
    bool healthy()
    {
        if (PQstatus(conn_) == CONNECTION_OK) return true;
        PQreset(conn_);
        if (PQstatus(conn_) == CONNECTION_OK) return prepare();
        DatabaseFailures::report("postgresql", PQerrorMessage(conn_));
        return false;
    }

    // Runs plain SQL (no parameters); the result is null (logged) on failure.
    ResultHandle execute(const char* sql)
    {
        ResultHandle result(PQexec(conn_, sql), &PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        DatabaseFailures::report("postgresql", PQresultErrorMessage(result.get()));
        return ResultHandle(nullptr, &PQclear);
    }
    bool exec(const char* sql) { return execute(sql) != nullptr; }

    // Runs SQL with parameters, unprepared; the result is null (logged) on failure.
    ResultHandle executeWith(const char* sql, std::initializer_list<Param> params)
    {
        const Values values(std::span<const Param>(params.begin(), params.size()));
        return succeeded(ResultHandle(
            PQexecParams(conn_, sql, values.count, nullptr, values.texts.data(), nullptr, nullptr, 0), &PQclear));
    }

    // Runs a prepared statement; the result is null (logged) on failure.
    ResultHandle run(Sql which, std::span<const Param> params)
    {
        const Values values(params);
        ResultHandle result(PQexecPrepared(conn_, statementName(which).c_str(), values.count, values.texts.data(),
                                nullptr, nullptr, 0),
            &PQclear);
        return succeeded(std::move(result));
    }
    ResultHandle run(Sql which, std::initializer_list<Param> params)
    {
        return run(which, std::span<const Param>(params.begin(), params.size()));
    }

    enum class Outcome { Committed,
        RolledBack,  // nothing was kept
        Unknown };   // the connection failed on the way: whether it committed is not known

    // Sends the jobs in one transaction and one round trip, then reads their answers. Once it
    // committed every job holds its result; otherwise every result is null.
    Outcome runInOneTransaction(std::span<WriteJob* const> jobs)
    {
        if (PQenterPipelineMode(conn_) != 1) {
            DatabaseFailures::report("postgresql", PQerrorMessage(conn_));
            return Outcome::RolledBack;
        }
        bool sent = sendPlain("BEGIN");
        for (WriteJob* job : jobs) {
            const Values values(job->params);
            sent = sent && PQsendQueryPrepared(conn_, statementName(job->statement).c_str(), values.count, values.texts.data(), nullptr, nullptr, 0) == 1;
        }
        sent = sent && sendPlain("COMMIT") && PQpipelineSync(conn_) == 1;
        if (!sent) {
            DatabaseFailures::report("postgresql", PQerrorMessage(conn_));
            return abandonPipeline(jobs);
        }

        bool kept = PQresultStatus(nextResult().get()) == PGRES_COMMAND_OK;
        for (WriteJob* job : jobs) {
            job->result = nextResult();
            // Only the failing statement says why; those after it were skipped.
            if (PQresultStatus(job->result.get()) == PGRES_PIPELINE_ABORTED) {
                job->result.reset();
            } else {
                job->result = succeeded(std::move(job->result));
            }
            kept = kept && job->result;
        }
        const ResultHandle commit = nextResult();
        kept = kept && PQresultStatus(commit.get()) == PGRES_COMMAND_OK &&
            std::string_view(PQcmdStatus(commit.get())) == "COMMIT";
        const ResultHandle sync(PQgetResult(conn_), &PQclear);
        if (PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(conn_) != 1) {
            return abandonPipeline(jobs);
        }
        if (kept) return Outcome::Committed;
        for (WriteJob* job : jobs) job->result.reset();
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) exec("ROLLBACK");
        return Outcome::RolledBack;
    }

private:
    Connection() = default;

    // A statement's parameters as libpq takes them; they point into params.
    struct Values {
        explicit Values(std::span<const Param> params)
        {
            assert(params.size() <= texts.size() && "too many parameters");
            for (const Param& param : params) texts[count++] = param.text().c_str();
        }
        std::array<const char*, 16> texts{};
        int count = 0;
    };

    ResultHandle succeeded(ResultHandle result)
    {
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        DatabaseFailures::report("postgresql", (result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn_)));
        return ResultHandle(nullptr, &PQclear);
    }

    bool sendPlain(const char* sql)
    {
        return PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    }

    // The next command's result in a pipeline, past the null that ends it.
    ResultHandle nextResult()
    {
        ResultHandle result(PQgetResult(conn_), &PQclear);
        if (result) {
            while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
        }
        return result;
    }

    // A pipeline in an unknown state (the connection failed mid-way): nothing is known to be kept, and
    // the connection starts afresh.
    Outcome abandonPipeline(std::span<WriteJob* const> jobs)
    {
        for (WriteJob* job : jobs) job->result.reset();
        PQreset(conn_);
        if (PQstatus(conn_) == CONNECTION_OK) prepare();
        return Outcome::Unknown;
    }

    PGconn* conn_ = nullptr;
};

namespace {

using Connection = PostgresStorage::Connection;

std::int64_t integer(const PGresult* result, int row, int column)
{
    const char* text = PQgetvalue(result, row, column);
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result, row, column), value);
    return value;
}

std::string text(const PGresult* result, int row, int column)
{
    return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
}

bool changedRows(const PGresult* result) { return std::string_view(PQcmdTuples(const_cast<PGresult*>(result))) != "0"; }

using Transaction = SqlTransaction<Connection>;

// The ids of two accounts, locked for the rest of the transaction; a missing one is nothing.
struct LockedPair {
    bool failed = false;
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> second;
};

LockedPair lockPair(Connection& connection, std::string_view first, std::string_view second)
{
    LockedPair pair;
    const ResultHandle result = connection.run(Sql::LockPair, {first, second});
    if (!result) {
        pair.failed = true;
        return pair;
    }
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        const std::string name = text(result.get(), row, 1);
        if (name == first) pair.first = integer(result.get(), row, 0);
        if (name == second) pair.second = integer(result.get(), row, 0);
    }
    return pair;
}

Change updateAccount(const ResultHandle& result)
{
    if (!result) return Change::Failed;
    return changedRows(result.get()) ? Change::Done : Change::NotFound;
}

// The answer of a statement that opens with sessionFirst: whether the use was taken, then whether the
// write changed anything.
Change inSession(const ResultHandle& result)
{
    if (!result) return Change::Failed;
    if (integer(result.get(), 0, 0) == 0) return Change::SessionRefused;
    return integer(result.get(), 0, 1) > 0 ? Change::Done : Change::NotFound;
}

// Records use: Done when the session took it, else SessionRefused (or Failed).
Change takeUse(Connection& connection, const SessionUse& use)
{
    const ResultHandle result =
        connection.run(Sql::UseSession, {use.name, use.tokenHash, use.sequence, use.now, use.renewedExpiry});
    if (!result) return Change::Failed;
    return integer(result.get(), 0, 0) > 0 ? Change::Done : Change::SessionRefused;
}

std::optional<std::vector<Peer>> peers(Connection& connection, Sql which, std::string_view name)
{
    const ResultHandle result = connection.run(which, {name});
    if (!result) return std::nullopt;
    std::vector<Peer> list;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        list.push_back(Peer{text(result.get(), row, 0), integer(result.get(), row, 1)});
    }
    return list;
}

// A friend write of use.name and other in one transaction: both account rows locked, then the use
// taken, then work on the pair. The use and work's changes are kept unless work answers failed;
// refused when the session did not take the use (nothing changed).
template <typename Outcome>
Outcome friendWrite(Connection& connection, const SessionUse& use, std::string_view other, Outcome failed,
    Outcome refused, const std::function<Outcome(const LockedPair&)>& work)
{
    Transaction transaction(connection);
    if (!transaction.begun()) return failed;
    const LockedPair pair = lockPair(connection, use.name, other);
    if (pair.failed) return failed;
    const Change taken = takeUse(connection, use);
    if (taken != Change::Done) return taken == Change::SessionRefused ? refused : failed;
    const Outcome outcome = work(pair);
    if (outcome == failed) return failed;
    return transaction.commit() ? outcome : failed;
}

// Deletes the row of the pair that `which` names (bound as $1 = second, $2 = first). NotFound when an
// account or the row is missing.
Change deletePair(Connection& connection, const LockedPair& pair, Sql which)
{
    if (!pair.first || !pair.second) return Change::NotFound;
    const ResultHandle result = connection.run(which, {*pair.second, *pair.first});
    if (!result) return Change::Failed;
    return changedRows(result.get()) ? Change::Done : Change::NotFound;
}

// Gives every account without one its name key, then keeps the older account's key where two fold to
// the same one: the later gets "|" and its id appended, which no name's key can hold, so the unique
// index is made whatever the accounts were.
bool fillNameKeys(Connection& connection)
{
    const ResultHandle accounts = connection.execute("SELECT id, name FROM accounts WHERE name_key IS NULL");
    if (!accounts) return false;
    for (int row = 0; row < PQntuples(accounts.get()); ++row) {
        const std::string id = text(accounts.get(), row, 0);
        const std::string name = text(accounts.get(), row, 1);
        const std::string key = nameKey(name).value_or(name + "|" + id);
        if (!connection.executeWith("UPDATE accounts SET name_key = $2 WHERE id = $1", {std::string_view(id), std::string_view(key)})) return false;
    }
    return connection.exec(
        "UPDATE accounts a SET name_key = a.name_key || '|' || a.id "
        "WHERE EXISTS (SELECT 1 FROM accounts o WHERE o.name_key = a.name_key AND o.id < a.id);"
        "ALTER TABLE accounts ALTER COLUMN name_key SET NOT NULL;"
        "CREATE UNIQUE INDEX accounts_by_name_key ON accounts(name_key);");
}

}  // namespace

// The login and sign-up counts in the table login_limits: each update locks its row.
class PostgresStorage::Limits final : public LimitStore {
public:
    explicit Limits(PostgresStorage& owner) : owner_(owner) {}

    LimitEntry read(std::string_view key) override
    {
        auto lease = owner_.pool_.borrow();
        const ResultHandle result = lease->run(Sql::LimitRead, {key});
        return result && PQntuples(result.get()) == 1 ? entryOf(result.get()) : LimitEntry{};
    }

    void update(std::string_view key, std::int64_t nowMs, const std::function<void(LimitEntry&)>& change) override
    {
        auto lease = owner_.pool_.borrow();
        // Expired rows go now and then, so the table stays bounded under a flood of new keys.
        if (++updates_ % 1000 == 0) lease->run(Sql::LimitPrune, {nowMs});
        Transaction transaction(*lease);
        if (!transaction.begun() || !lease->run(Sql::LimitEnsure, {key})) return;
        const ResultHandle current = lease->run(Sql::LimitLock, {key});
        if (!current || PQntuples(current.get()) != 1) return;
        LimitEntry entry = entryOf(current.get());
        change(entry);
        if (lease->run(Sql::LimitWrite, {key, std::int64_t{entry.count}, entry.lastMs, entry.lockedUntilMs, entry.expiresMs})) {
            transaction.commit();
        }
    }

    void erase(std::string_view key) override
    {
        auto lease = owner_.pool_.borrow();
        lease->run(Sql::LimitErase, {key});
    }

private:
    static LimitEntry entryOf(const PGresult* result)
    {
        return LimitEntry{static_cast<int>(integer(result, 0, 0)), integer(result, 0, 1), integer(result, 0, 2),
            integer(result, 0, 3)};
    }

    PostgresStorage& owner_;
    std::atomic<std::uint64_t> updates_{0};
};

PostgresStorage::PostgresStorage()
    : pool_([](Connection& connection) { connection.healthy(); })
{
}

PostgresStorage::~PostgresStorage() = default;

base::Result<std::unique_ptr<PostgresStorage>> PostgresStorage::open(const std::string& url, int connections)
{
    assert(connections >= 1 && "at least one connection");
    auto storage = std::unique_ptr<PostgresStorage>(new PostgresStorage);
    std::vector<std::unique_ptr<Connection>> opened;
    for (int i = 0; i < connections; ++i) opened.push_back(TRY(Connection::open(url)));

    Connection& first = *opened.front();
    // Quiet notices ("relation already exists") would otherwise go to stderr unformatted.
    if (!first.exec("SET client_min_messages = warning")) return base::Error{"cannot configure the connection"};
    {
        Transaction transaction(first);
        if (!transaction.begun() || !first.exec(migrationLock) ||
            !first.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
            return base::Error{"cannot read the schema version"};
        }
        // The one row of schema_version, or none in a new database.
        const ResultHandle result = first.execute("SELECT version FROM schema_version");
        if (!result) return base::Error{"cannot read the schema version"};
        const int version = PQntuples(result.get()) == 0 ? 0 : static_cast<int>(integer(result.get(), 0, 0));
        if (version < 0 || version > schemaVersion) return base::Error{"the database has schema version " + std::to_string(version) + "; this build knows up to " + std::to_string(schemaVersion)};
        for (int step = version; step < schemaVersion; ++step) {
            if (!first.exec(schema::migrations(schema::Dialect::Postgres)[static_cast<std::size_t>(step)].c_str()) || (step + 1 == nameKeysAt && !fillNameKeys(first))) return base::Error{"schema migration to version " + std::to_string(step + 1) + " failed"};
        }
        const std::string bump = "DELETE FROM schema_version; INSERT INTO schema_version VALUES (" + std::to_string(schemaVersion) + ")";
        if (!first.exec(bump.c_str()) || !transaction.commit()) return base::Error{"cannot store the schema version"};
    }
    for (auto& connection : opened) {
        if (!connection->prepare()) return base::Error{"cannot prepare the statements"};
        storage->pool_.add(std::move(connection));
    }
    for (int i = 0; i < writerConnections; ++i) {
        storage->writers_.push_back(TRY(Connection::open(url)));
        if (!storage->writers_.back()->prepare()) return base::Error{"cannot prepare the statements"};
    }
    storage->limits_ = std::make_unique<Limits>(*storage);
    storage->writes_ = std::make_unique<WriteQueue<WriteJob>>(storage->writers_.size(), maxBatch,
        [raw = storage.get()](std::size_t writer, std::span<WriteJob* const> batch) {
            raw->runBatch(*raw->writers_[writer], batch);
        });
    return storage;
}

void PostgresStorage::write(WriteJob& job)
{
    // Every write of one account through the same writer: they never wait on each other's row locks.
    writes_->run(job, std::hash<std::string>{}(job.params.front().text()));
}

void PostgresStorage::runBatch(Connection& connection, std::span<WriteJob* const> batch)
{
    // Their ratio is the mean batch size: how many writes share a commit.
    static servers::Metrics::Counter& batches =
        servers::Metrics::counter("tessarion_backend_write_batches_total", "Transactions of batched writes.");
    static servers::Metrics::Counter& writes =
        servers::Metrics::counter("tessarion_backend_batched_writes_total", "Writes sent in batches.");
    batches.add();
    writes.add(batch.size());
    // The order every transaction locks rows in: by account name, then what the write is.
    std::vector<WriteJob*> ordered(batch.begin(), batch.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const WriteJob* a, const WriteJob* b) {
        const int byName = a->params.front().text().compare(b->params.front().text());
        return byName != 0 ? byName < 0 : a->statement < b->statement;
    });
    if (!connection.healthy()) {
        for (WriteJob* job : ordered) job->result.reset();
        return;
    }
    // Run again one by one only what is sure to be undone: a write that might have committed must not
    // be applied twice.
    if (connection.runInOneTransaction(ordered) != Connection::Outcome::RolledBack || ordered.size() == 1) return;
    for (WriteJob* job : ordered) connection.runInOneTransaction(std::span<WriteJob* const>(&job, 1));
}

bool PostgresStorage::reachable()
{
    auto lease = pool_.borrow();
    return lease->healthy() && lease->exec("SELECT 1");
}

Lookup PostgresStorage::deviceHasAccount(std::string_view device)
{
    auto lease = pool_.borrow();
    const ResultHandle result = lease->run(Sql::DeviceKnown, {device});
    if (!result) return Lookup::Failed;
    return PQntuples(result.get()) > 0 ? Lookup::Found : Lookup::Missing;
}

Creation PostgresStorage::createAccount(std::string_view name, std::string_view passwordHash, std::string_view device,
    std::int64_t unixSeconds, const Counters& start)
{
    const auto key = nameKey(name);
    if (!key) return Creation::Failed;
    WriteJob job{Sql::InsertAccount, {name, passwordHash, device, unixSeconds, std::string_view(*key), start.coins}};
    for (const StockColumn& stock : stockColumns) job.params.emplace_back(start.*stock.field);
    write(job);
    if (!job.result) return Creation::Failed;
    return changedRows(job.result.get()) ? Creation::Created : Creation::NameTaken;
}

AccountLookup PostgresStorage::findAccount(std::string_view name)
{
    auto lease = pool_.borrow();
    const ResultHandle result = lease->run(Sql::FindAccount, {name});
    AccountLookup found;
    if (!result) return found;
    if (PQntuples(result.get()) == 0) {
        found.status = Lookup::Missing;
        return found;
    }
    const PGresult* row = result.get();
    found.status = Lookup::Found;
    found.account.passwordHash = text(row, 0, 0);
    found.account.counters = countersInStoredOrder([&](int i) { return integer(row, 0, 1 + i); });
    found.account.avatar = integer(row, 0, 8);
    return found;
}

Change PostgresStorage::setPasswordHash(std::string_view name, std::string_view passwordHash)
{
    WriteJob job{Sql::SetPassword, {name, passwordHash}};
    write(job);
    return updateAccount(job.result);
}

Change PostgresStorage::setAvatar(const SessionUse& use, std::int64_t avatar)
{
    WriteJob job{Sql::SetAvatarInSession, {use.name, avatar, use.tokenHash, use.sequence, use.now, use.renewedExpiry}};
    write(job);
    return inSession(job.result);
}

Change PostgresStorage::saveCounters(const SessionUse& use, const Counters& c)
{
    WriteJob job{Sql::SaveCountersInSession, {use.name, c.coins}};
    for (const StockColumn& stock : stockColumns) job.params.emplace_back(c.*stock.field);
    job.params.insert(job.params.end(), {c.level, c.xp, use.tokenHash, use.sequence, use.now, use.renewedExpiry});
    write(job);
    return inSession(job.result);
}

Change PostgresStorage::addScore(const SessionUse& use, Board board, std::string_view language, std::int64_t points,
    std::int64_t second, std::int64_t unixSeconds, std::string_view matchTicket)
{
    WriteJob job{board == Board::Single ? Sql::ScoreKeepingBest : Sql::ScoreAddingToSums,
        {use.name, sql::boardText(board), language, periodStart(Period::Day, unixSeconds),
            periodStart(Period::Week, unixSeconds), periodStart(Period::Month, unixSeconds),
            periodStart(Period::AllTime, unixSeconds), points, second, unixSeconds, matchTicket, use.tokenHash,
            use.sequence, use.now, use.renewedExpiry}};
    write(job);
    return inSession(job.result);
}

Change PostgresStorage::reportCheat(const SessionUse& use, const CheatReport& report)
{
    WriteJob job{Sql::CheatReportInSession, {use.name, report.match, report.room, report.reported, report.reason, report.at, use.tokenHash, use.sequence, use.now, use.renewedExpiry}};
    write(job);
    return inSession(job.result);
}

Change PostgresStorage::reportWord(const SessionUse& use, std::string_view language, std::string_view word,
    std::string_view reason, std::int64_t unixSeconds, std::int64_t dayLimit)
{
    WriteJob job{Sql::ReportInSession, {use.name, language, word, reason, unixSeconds, unixSeconds - reportDaySeconds, dayLimit, use.tokenHash, use.sequence, use.now, use.renewedExpiry}};
    write(job);
    return inSession(job.result);
}

Change PostgresStorage::createSession(std::string_view name, std::string_view tokenHash, std::int64_t expiry,
    std::int64_t now)
{
    WriteJob job{Sql::InsertSession, {name, tokenHash, expiry, now}};
    write(job);
    return job.result ? Change::Done : Change::Failed;
}

Change PostgresStorage::useSession(const SessionUse& use)
{
    WriteJob job{Sql::UseSession, {use.name, use.tokenHash, use.sequence, use.now, use.renewedExpiry}};
    write(job);
    if (!job.result) return Change::Failed;
    return integer(job.result.get(), 0, 0) > 0 ? Change::Done : Change::NotFound;
}

SequenceState PostgresStorage::sequenceState(const SessionUse& use)
{
    auto lease = pool_.borrow();
    const ResultHandle result = lease->run(Sql::SessionSeen, {use.name, use.tokenHash, use.now});
    if (!result || PQntuples(result.get()) == 0) return SequenceState::NoSession;
    return sequenceStateOf(integer(result.get(), 0, 0), integer(result.get(), 0, 1), use.sequence);
}

std::optional<Ranking> PostgresStorage::ranking(Board board, std::string_view language, Period period,
    std::int64_t start, std::string_view ownName)
{
    auto lease = pool_.borrow();
    const auto periodIndex = static_cast<std::int64_t>(period);
    const ResultHandle read = lease->run(Sql::Ranking,
        {sql::boardText(board), language, periodIndex, start, ownName, static_cast<std::int64_t>(rankingRows)});
    if (!read) return std::nullopt;
    Ranking ranking;
    for (int row = 0; row < PQntuples(read.get()); ++row) {
        if (integer(read.get(), row, 0) == 1) {
            ranking.own = OwnResult{integer(read.get(), row, 2), integer(read.get(), row, 3)};
        } else {
            ranking.rows.push_back(BoardRow{text(read.get(), row, 4), integer(read.get(), row, 2),
                integer(read.get(), row, 3), integer(read.get(), row, 5)});
        }
    }
    return ranking;
}

FriendRequest PostgresStorage::requestFriendship(const SessionUse& from, std::string_view to, std::int64_t unixSeconds)
{
    assert(from.name != to && "a player cannot befriend themselves");
    auto lease = pool_.borrow();
    Connection& connection = *lease;
    return friendWrite<FriendRequest>(connection, from, to, FriendRequest::Failed, FriendRequest::SessionRefused,
        [&](const LockedPair& pair) {
            if (!pair.first) return FriendRequest::NoSuchRequester;
            if (!pair.second) return FriendRequest::NoSuchTarget;
            const ResultHandle friends = connection.run(Sql::AreFriends, {*pair.first, *pair.second});
            if (!friends) return FriendRequest::Failed;
            if (PQntuples(friends.get()) > 0) return FriendRequest::AlreadyFriends;
            const ResultHandle requested = connection.run(Sql::RequestBetween, {*pair.first, *pair.second});
            if (!requested) return FriendRequest::Failed;
            if (PQntuples(requested.get()) > 0) return FriendRequest::AlreadyRequested;
            return connection.run(Sql::InsertRequest, {*pair.first, *pair.second, unixSeconds}) ? FriendRequest::Stored
                                                                                                : FriendRequest::Failed;
        });
}

std::optional<std::vector<Peer>> PostgresStorage::pendingRequests(std::string_view name)
{
    auto lease = pool_.borrow();
    return peers(*lease, Sql::PendingRequests, name);
}

std::optional<std::vector<Peer>> PostgresStorage::friends(std::string_view name)
{
    auto lease = pool_.borrow();
    return peers(*lease, Sql::Friends, name);
}

Change PostgresStorage::acceptRequest(const SessionUse& use, std::string_view requester)
{
    // Removes the request (and one the other way, if any) and stores the friendship both ways.
    auto lease = pool_.borrow();
    Connection& connection = *lease;
    return friendWrite<Change>(connection, use, requester, Change::Failed, Change::SessionRefused,
        [&](const LockedPair& pair) {
            const Change removed = deletePair(connection, pair, Sql::DeleteRequest);
            if (removed != Change::Done) return removed;
            if (!connection.run(Sql::DeleteRequestsBetween, {*pair.second, *pair.first})) return Change::Failed;
            return connection.run(Sql::InsertFriend, {*pair.second, *pair.first}) ? Change::Done : Change::Failed;
        });
}

Change PostgresStorage::declineRequest(const SessionUse& use, std::string_view requester)
{
    auto lease = pool_.borrow();
    Connection& connection = *lease;
    return friendWrite<Change>(connection, use, requester, Change::Failed, Change::SessionRefused,
        [&](const LockedPair& pair) { return deletePair(connection, pair, Sql::DeleteRequest); });
}

Change PostgresStorage::removeFriend(const SessionUse& use, std::string_view other)
{
    auto lease = pool_.borrow();
    Connection& connection = *lease;
    return friendWrite<Change>(connection, use, other, Change::Failed, Change::SessionRefused,
        [&](const LockedPair& pair) { return deletePair(connection, pair, Sql::DeleteFriendship); });
}

Lookup PostgresStorage::hasLoginMark(std::string_view name, std::string_view mark)
{
    auto lease = pool_.borrow();
    const ResultHandle result = lease->run(Sql::HasLoginMark, {name, mark});
    if (!result) return Lookup::Failed;
    return PQntuples(result.get()) > 0 ? Lookup::Found : Lookup::Missing;
}

Change PostgresStorage::addLoginMark(std::string_view name, std::string_view mark, std::int64_t unixSeconds)
{
    WriteJob job{Sql::AddLoginMark, {name, mark, unixSeconds}};
    write(job);
    return updateAccount(job.result);
}

LimitStore* PostgresStorage::sharedLimits() { return limits_.get(); }

}  // namespace tessarion::backend
