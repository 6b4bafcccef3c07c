// The PostgreSQL store's schema handling and its grouped writes, on the tests' own PostgreSQL server.
#include "PostgresServer.h"
#include "PrivateWrites.h"
#include "StoreAccounts.h"
#include "StoreSessions.h"

#include "backend/BoardChanges.h"
#include "backend/CachingStorage.h"
#include "backend/Period.h"
#include "backend/PostgresStorage.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

namespace tessarion::backend {
namespace {

using test::PostgresServer;

// Exercises the PostgreSQL store through its public calls against a real server that the whole
// test process shares. SetUp asks for that server and gives the test a new database of its own, so
// accounts or a changed schema version cannot leak from one test into the next. The tests open
// their stores on url themselves, some with several threads, and then compare the answers of the
// calls with what the database holds afterwards. Where no server can be had, the tests are skipped
// with the reason rather than failed.
class PostgresStorageTest : public ::testing::Test {
protected:
    std::string url;

    void SetUp() override
    {
        std::string whyNot;
        PostgresServer* server = PostgresServer::shared(whyNot);
        // GTEST_SKIP returns from SetUp, so the null pointer below is not used, and GoogleTest
        // then leaves out the test body as well.
        if (!server) GTEST_SKIP() << "skipped: " << whyNot;
        url = server->newDatabase();
    }
};

TEST_F(PostgresStorageTest, NodesStartingTogetherMigrateOnceAndANewerSchemaIsRefused)
{
    // Four nodes open the new database at once; the advisory lock lets one migrate and the rest find it done.
    std::vector<std::unique_ptr<PostgresStorage>> stores(4);
    std::vector<std::string> errors(stores.size());
    std::vector<std::thread> starting;
    for (std::size_t i = 0; i < stores.size(); ++i) {
        starting.emplace_back([&, i] {
            auto opened = PostgresStorage::open(url, 1);
            if (opened)
                stores[i] = std::move(*opened);
            else
                errors[i] = opened.error();
        });
    }
    for (std::thread& thread : starting) thread.join();
    for (std::size_t i = 0; i < stores.size(); ++i) ASSERT_TRUE(stores[i]) << errors[i];
    ASSERT_EQ(stores[0]->createAccount("Slon", "hash", "device", 1, {}), Creation::Created);
    EXPECT_EQ(stores[3]->findAccount("Slon").status, Lookup::Found);
    stores.clear();

    PGconn* connection = PQconnectdb(url.c_str());
    PGresult* version = PQexec(connection, "SELECT version FROM schema_version");
    ASSERT_EQ(PQntuples(version), 1);
    EXPECT_EQ(std::string(PQgetvalue(version, 0, 0)), std::to_string(PostgresStorage::schemaVersion));
    PQclear(version);
    PQclear(PQexec(connection, "UPDATE schema_version SET version = version + 1"));
    PQfinish(connection);

    const auto refused = PostgresStorage::open(url, 1);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("schema version " + std::to_string(PostgresStorage::schemaVersion + 1)),
        std::string::npos)
        << refused.error();
}

TEST_F(PostgresStorageTest, WritesSharingACommitEachGetTheirOwnAnswer)
{
    // Writes waiting together share one transaction. A taken name, a missing account and a write the
    // database refuses (a match sum past the largest integer) must each come back as such, without
    // undoing or failing the other writes that shared their transaction.
    auto opened = PostgresStorage::open(url, 4);
    ASSERT_TRUE(opened) << opened.error();
    PostgresStorage& store = **opened;
    constexpr std::int64_t now = 1798036215;
    ASSERT_EQ(store.createAccount("Pun", "hash", "device", now, {}), Creation::Created);
    test::StoreSessions sessions(store, now);
    ASSERT_EQ(store.addScore(sessions.use("Pun"), Board::Match, "en", std::numeric_limits<std::int64_t>::max(), 0, now), Change::Done);

    constexpr int threads = 16;
    constexpr int rounds = 20;
    std::atomic<int> created{0};
    std::atomic<int> taken{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                const std::string own = "p" + std::to_string(t) + "_" + std::to_string(r);
                switch (store.createAccount("shared" + std::to_string(r), "hash", own, now, {})) {
                    case Creation::Created: ++created; break;
                    case Creation::NameTaken: ++taken; break;
                    case Creation::Failed: break;
                }
                EXPECT_EQ(store.createAccount(own, "hash", own, now, {}), Creation::Created);
                EXPECT_EQ(store.addScore(sessions.use(own), Board::Match, "en", 1, 1, now), Change::Done);
                EXPECT_EQ(store.addScore(sessions.use("nobody"), Board::Match, "en", 1, 1, now), Change::NotFound);
                if (store.addScore(sessions.use("Pun"), Board::Match, "en", 1, 0, now) == Change::Failed) ++refused;
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(created.load(), rounds);
    EXPECT_EQ(taken.load(), (threads - 1) * rounds);
    EXPECT_EQ(refused.load(), threads * rounds);
    for (int t = 0; t < threads; ++t) {
        for (int r = 0; r < rounds; ++r) {
            const std::string own = "p" + std::to_string(t) + "_" + std::to_string(r);
            const auto ranking = store.ranking(Board::Match, "en", Period::AllTime, 0, own);
            ASSERT_TRUE(ranking && ranking->own) << own;
            EXPECT_EQ(ranking->own->points, 1) << own;
        }
    }
    const auto full = store.ranking(Board::Match, "en", Period::AllTime, 0, "Pun");
    ASSERT_TRUE(full && full->own);
    EXPECT_EQ(full->own->points, std::numeric_limits<std::int64_t>::max());
}

TEST_F(PostgresStorageTest, APrivateWriteIsUndoneWithItsRefusedSessionUse)
{
    auto opened = PostgresStorage::open(url, 2);
    ASSERT_TRUE(opened) << opened.error();
    test::checkPrivateWritesInSession(**opened, 1798036215);
}

TEST_F(PostgresStorageTest, ANewAccountStartsWithItsStartingStock)
{
    auto opened = PostgresStorage::open(url, 2);
    ASSERT_TRUE(opened) << opened.error();
    test::checkNewAccountsGetTheirStartingStock(**opened, 1798036215);
}

// A node of a cluster: its kept leaderboards over its own connections, following the others' writes.
struct Node {
    std::unique_ptr<PostgresStorage> database;
    std::unique_ptr<CachingStorage> store;
    std::atomic<int> following{0};
    std::atomic<int> lost{0};
    std::unique_ptr<BoardChanges> changes;

    explicit Node(const std::string& url)
    {
        auto opened = PostgresStorage::open(url, 2);
        if (!opened) throw std::runtime_error(opened.error());
        database = std::move(*opened);
        store = std::make_unique<CachingStorage>(*database, true);
        changes = std::make_unique<BoardChanges>(url,
            BoardChanges::Listener{[this](const BoardChanges::Change& change) { store->changedElsewhere(change); },
                [this] {
                    store->missedChanges();
                    ++lost;
                },
                [this] {
                    store->followingChanges();
                    ++following;
                }});
        store->announceTo(*changes);
    }
    ~Node() { changes.reset(); }
};

// Waits up to 10 s for done.
bool eventually(const std::function<bool()>& done)
{
    return testsupport::eventually(done, std::chrono::seconds(10), std::chrono::milliseconds(5));
}

constexpr std::int64_t boardNow = 1798036215;

std::optional<Ranking> keptBoard(Storage& store, std::string_view own = "Slon")
{
    return store.rankingAtHand(Board::Single, "en", Period::AllTime, periodStart(Period::AllTime, boardNow), own);
}

std::string firstRow(Storage& store)
{
    const auto read = store.ranking(Board::Single, "en", Period::AllTime, periodStart(Period::AllTime, boardNow), "Slon");
    if (!read || read->rows.empty()) return "none";
    const BoardRow& row = read->rows.front();
    return row.name + ":" + std::to_string(row.points) + ":" + std::to_string(row.avatar);
}

TEST_F(PostgresStorageTest, NodesKeepTheirLeaderboardsTrueToEachOthersWrites)
{
    Node writer(url), reader(url);
    ASSERT_TRUE(eventually([&] { return writer.following > 0 && reader.following > 0; }));
    test::StoreSessions sessions(*writer.store, boardNow);
    for (const char* name : {"Slon", "Sova"}) {
        ASSERT_EQ(writer.store->createAccount(name, "hash", std::string("dev-") + name, boardNow, {}), Creation::Created);
    }
    ASSERT_EQ(writer.store->addScore(sessions.use("Slon"), Board::Single, "en", 300, 11, boardNow), Change::Done);

    // The reader keeps what it read (once the write's announcement has come: a read that crossed it is
    // not kept); its own result comes in the same answer.
    EXPECT_EQ(firstRow(*reader.store), "Slon:300:0");
    ASSERT_TRUE(eventually([&] { return firstRow(*reader.store) != "" && keptBoard(*reader.store); }));
    const auto kept = keptBoard(*reader.store);
    ASSERT_TRUE(kept && kept->own);
    EXPECT_EQ(kept->own->points, 300);

    // A write on the other node that changes the rows, then one that changes an avatar in them.
    ASSERT_EQ(writer.store->addScore(sessions.use("Sova"), Board::Single, "en", 500, 20, boardNow), Change::Done);
    // The new rows may first come in a read that crossed the write's announcement, which is not kept: the
    // board counts as kept once a later read was.
    EXPECT_TRUE(eventually([&] { return firstRow(*reader.store) == "Sova:500:0" && keptBoard(*reader.store); }))
        << firstRow(*reader.store);
    ASSERT_EQ(writer.store->setAvatar(sessions.use("Sova"), 7), Change::Done);
    EXPECT_TRUE(eventually([&] { return firstRow(*reader.store) == "Sova:500:7"; })) << firstRow(*reader.store);
}

TEST_F(PostgresStorageTest, ANodeThatMayHaveMissedChangesReadsTheDatabaseUntilItFollowsAgain)
{
    std::string whyNot;
    auto server = PostgresServer::own(whyNot);
    ASSERT_TRUE(server) << whyNot;
    const std::string ownUrl = server->newDatabase();
    Node node(ownUrl);
    ASSERT_TRUE(eventually([&] { return node.following > 0; }));
    test::StoreSessions sessions(*node.store, boardNow);
    ASSERT_EQ(node.store->createAccount("Slon", "hash", "dev-Slon", boardNow, {}), Creation::Created);
    ASSERT_EQ(node.store->addScore(sessions.use("Slon"), Board::Single, "en", 300, 11, boardNow), Change::Done);
    EXPECT_EQ(firstRow(*node.store), "Slon:300:0");
    ASSERT_TRUE(eventually([&] { return firstRow(*node.store) != "" && keptBoard(*node.store); }));

    server->stop();
    ASSERT_TRUE(eventually([&] { return node.lost > 0; }));
    EXPECT_FALSE(keptBoard(*node.store));
    EXPECT_EQ(firstRow(*node.store), "none");  // the database is down, and nothing kept is answered
    ASSERT_EQ(server->resume(), "");
    ASSERT_TRUE(eventually([&] { return node.following > 1; }));
    EXPECT_TRUE(eventually([&] { return firstRow(*node.store) == "Slon:300:0" && keptBoard(*node.store); }));
}

TEST_F(PostgresStorageTest, AnUnreachableDatabaseIsAnErrorNotACrash)
{
    // The url already has a query part, so another parameter can be appended; libpq lets this
    // dbname replace the one in the path. The server answers, but has no such database.
    const auto refused = PostgresStorage::open(url + "&dbname=nosuchdatabase", 1);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("nosuchdatabase"), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace tessarion::backend
