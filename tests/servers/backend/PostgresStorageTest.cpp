// The PostgreSQL store's schema handling and its grouped writes, on the tests' own PostgreSQL server.
#include "PostgresServer.h"
#include "PrivateWrites.h"
#include "StoreAccounts.h"
#include "StoreSessions.h"

#include "backend/PostgresStorage.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <limits>
#include <thread>

namespace tessarion::backend {
namespace {

using test::PostgresServer;

class PostgresStorageTest : public ::testing::Test {
protected:
    std::string url;

    void SetUp() override
    {
        std::string whyNot;
        PostgresServer* server = PostgresServer::shared(whyNot);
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

TEST_F(PostgresStorageTest, AnUnreachableDatabaseIsAnErrorNotACrash)
{
    const auto refused = PostgresStorage::open(url + "&dbname=nosuchdatabase", 1);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("nosuchdatabase"), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace tessarion::backend
