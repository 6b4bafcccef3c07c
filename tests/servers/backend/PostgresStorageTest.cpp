// The PostgreSQL store's schema handling, on the tests' own PostgreSQL server.
#include "PostgresServer.h"

#include "backend/PostgresStorage.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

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
    ASSERT_EQ(stores[0]->createAccount("Slon", "hash", "device", 1), Creation::Created);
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

TEST_F(PostgresStorageTest, AnUnreachableDatabaseIsAnErrorNotACrash)
{
    const auto refused = PostgresStorage::open(url + "&dbname=nosuchdatabase", 1);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("nosuchdatabase"), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace tessarion::backend
