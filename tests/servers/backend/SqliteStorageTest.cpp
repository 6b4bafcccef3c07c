// The SQLite store: schema versions and the leaderboard rules, with results at chosen times.
#include "backend/SqliteStorage.h"

#include "PrivateWrites.h"
#include "StoreAccounts.h"
#include "StoreSessions.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace tessarion::backend {
namespace {

using test::StoreSessions;
using test::TempDir;

// 2026-12-23 (a Wednesday) 14:30:15 UTC.
constexpr std::int64_t now = 1798036215;

// Returns null after recording the error as a test failure. ADD_FAILURE is used because the ASSERT
// macros return without a value and so do not compile in a function that returns a pointer.
std::unique_ptr<SqliteStorage> openStore(const std::string& path)
{
    auto store = SqliteStorage::open(path, 2);
    if (!store) {
        ADD_FAILURE() << store.error();
        return nullptr;
    }
    return std::move(*store);
}

// The rows of a ranking as "name:points:second" for compact comparison.
std::vector<std::string> rowsOf(const Ranking& ranking)
{
    std::vector<std::string> rows;
    for (const BoardRow& row : ranking.rows) {
        rows.push_back(row.name + ":" + std::to_string(row.points) + ":" + std::to_string(row.second));
    }
    return rows;
}

class SqliteStorageTest : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<SqliteStorage> store = openStore(dir.file("db.sqlite"));
    StoreSessions sessions{*store, now};

    void addPlayers(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            ASSERT_EQ(store->createAccount(name, "hash", std::string("dev-") + name, now, {}), Creation::Created);
        }
    }
    Ranking rank(Board board, Period period, std::string_view own = "nobody", std::string_view language = "en")
    {
        auto ranking = store->ranking(board, language, period, periodStart(period, now), own);
        EXPECT_TRUE(ranking);
        return ranking.value_or(Ranking{});
    }
};

TEST_F(SqliteStorageTest, KeepsDataAcrossReopeningAndRefusesANewerSchema)
{
    addPlayers({"Slon"});
    ASSERT_EQ(store->saveCounters(sessions.use("Slon"), Counters{12, 1, 0, 3, 2, 4, 350}), Change::Done);
    store.reset();

    store = openStore(dir.file("db.sqlite"));
    const AccountLookup found = store->findAccount("Slon");
    ASSERT_EQ(found.status, Lookup::Found);
    EXPECT_EQ(found.account.counters.xp, 350);
    store.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("db.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto newer = SqliteStorage::open(dir.file("db.sqlite"), 1);
    ASSERT_FALSE(newer.ok());
    EXPECT_NE(newer.error().find("99"), std::string::npos) << newer.error();
}

TEST_F(SqliteStorageTest, AFailedWriteAmongConcurrentOnesUndoesOnlyItself)
{
    // Writes that wait together share one transaction: the name taken by the first must come back as
    // taken to the others without losing any other write of the same transaction.
    constexpr int threads = 8;
    constexpr int rounds = 12;  // threads * rounds stays within one ranking of 100 rows
    std::atomic<int> created{0};
    std::atomic<int> taken{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                const std::string shared = "shared" + std::to_string(r);
                const std::string own = "p" + std::to_string(t) + "_" + std::to_string(r);
                switch (store->createAccount(shared, "hash", own, now, {})) {
                    case Creation::Created: ++created; break;
                    case Creation::NameTaken: ++taken; break;
                    case Creation::Failed: break;
                }
                EXPECT_EQ(store->createAccount(own, "hash", own, now, {}), Creation::Created);
                EXPECT_EQ(store->addScore(sessions.use(own), Board::Match, "en", 1, 1, now), Change::Done);
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(created.load(), rounds);
    EXPECT_EQ(taken.load(), (threads - 1) * rounds);
    const Ranking ranking = rank(Board::Match, Period::AllTime);
    EXPECT_EQ(ranking.rows.size(), static_cast<std::size_t>(threads * rounds));
    for (const BoardRow& row : ranking.rows) EXPECT_EQ(row.points, 1) << row.name;
}

TEST_F(SqliteStorageTest, SinglePlayerRanksEachPlayersBestGameOfThePeriod)
{
    addPlayers({"Slon", "Sova", "Lisica"});
    const std::int64_t yesterday = now - 86400;       // Tuesday, same week and month
    const std::int64_t lastWeek = now - 9 * 86400;    // Monday 14th, same month
    const std::int64_t lastMonth = now - 24 * 86400;  // 29 November
    ASSERT_EQ(store->addScore(sessions.use("Slon"), Board::Single, "en", 300, 11, now), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Slon"), Board::Single, "en", 200, 15, now), Change::Done);  // lower: not the best
    ASSERT_EQ(store->addScore(sessions.use("Sova"), Board::Single, "en", 500, 20, yesterday), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Lisica"), Board::Single, "en", 900, 19, lastWeek), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Slon"), Board::Single, "en", 1000, 20, lastMonth), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Sova"), Board::Single, "de", 5000, 20, now), Change::Done);  // other language

    EXPECT_EQ(rowsOf(rank(Board::Single, Period::Day)), (std::vector<std::string>{"Slon:300:11"}));
    EXPECT_EQ(rowsOf(rank(Board::Single, Period::Week)), (std::vector<std::string>{"Sova:500:20", "Slon:300:11"}));
    EXPECT_EQ(rowsOf(rank(Board::Single, Period::Month)),
        (std::vector<std::string>{"Lisica:900:19", "Sova:500:20", "Slon:300:11"}));
    EXPECT_EQ(rowsOf(rank(Board::Single, Period::AllTime)),
        (std::vector<std::string>{"Slon:1000:20", "Lisica:900:19", "Sova:500:20"}));
    EXPECT_TRUE(rank(Board::Match, Period::AllTime).rows.empty());

    const Ranking week = rank(Board::Single, Period::Week, "Slon");
    ASSERT_TRUE(week.own);
    EXPECT_EQ(week.own->points, 300);
    EXPECT_EQ(week.own->second, 11);
    EXPECT_FALSE(rank(Board::Single, Period::Day, "Sova").own);
}

TEST_F(SqliteStorageTest, MatchesRankThePeriodsSumsAndTiesGoToTheHigherSecondThenTheOlderAccount)
{
    addPlayers({"Slon", "Sova", "Lisica", "Vuk"});
    ASSERT_EQ(store->addScore(sessions.use("Slon"), Board::Match, "en", 40, 1, now), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Slon"), Board::Match, "en", 20, 0, now), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Sova"), Board::Match, "en", 60, 0, now), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Lisica"), Board::Match, "en", 30, 1, now), Change::Done);
    ASSERT_EQ(store->addScore(sessions.use("Vuk"), Board::Match, "en", 30, 1, now), Change::Done);
    EXPECT_EQ(rowsOf(rank(Board::Match, Period::Day)),
        (std::vector<std::string>{"Slon:60:1", "Sova:60:0", "Lisica:30:1", "Vuk:30:1"}));
    EXPECT_EQ(store->addScore(sessions.use("Nobody"), Board::Match, "en", 1, 1, now), Change::NotFound);
}

TEST_F(SqliteStorageTest, APrivateWriteIsUndoneWithItsRefusedSessionUse)
{
    test::checkPrivateWritesInSession(*store, now);
}

TEST_F(SqliteStorageTest, ANewAccountStartsWithItsStartingStock)
{
    test::checkNewAccountsGetTheirStartingStock(*store, now);
}

TEST_F(SqliteStorageTest, ARankingHoldsAtMostTheTopHundred)
{
    for (int i = 0; i < 105; ++i) {
        const std::string name = "p" + std::to_string(i);
        ASSERT_EQ(store->createAccount(name, "hash", name, now, {}), Creation::Created);
        ASSERT_EQ(store->addScore(sessions.use(name), Board::Single, "en", i, 1, now), Change::Done);
    }
    const Ranking ranking = rank(Board::Single, Period::Day, "p2");
    ASSERT_EQ(ranking.rows.size(), rankingRows);
    EXPECT_EQ(ranking.rows.front().name, "p104");
    EXPECT_EQ(ranking.rows.back().name, "p5");
    ASSERT_TRUE(ranking.own) << "the own result is given even below the top hundred";
    EXPECT_EQ(ranking.own->points, 2);
}

}  // namespace
}  // namespace tessarion::backend
