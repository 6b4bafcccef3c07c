// Kept leaderboards: a write drops exactly what it may have changed, a read that raced a write is
// never kept, and other nodes' announcements of their writes are read strictly.
#include "backend/BoardChanges.h"
#include "backend/RankingCache.h"

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

// Drives the leaderboard cache by hand, without a store behind it: rankings are kept, writes are
// reported through scoreAdded and avatarChanged, and find shows what is left. The helpers keep and
// kept fill in the language "en" and, by default, one fixed day, so the tests depend on no clock.
// Most checks look through "Watcher", a name that is on no board and writes nothing, so losing its
// entry means that the shared rows were dropped. Tokens taken before a write stand in for a read
// that overlapped with it.
constexpr std::int64_t today = 86400 * 20000;

// A full board: P0 with 1000 points down to P99 with 10.
Ranking fullBoard(std::optional<OwnResult> own = std::nullopt)
{
    Ranking ranking{own, {}};
    // The last row's 10 points are the threshold that the score cases below approach from both
    // sides.
    for (int i = 0; i < static_cast<int>(rankingRows); ++i) ranking.rows.push_back({"P" + std::to_string(i), 1000 - 10 * i, 1, 0});
    return ranking;
}

void keep(RankingCache& cache, Board board, std::string_view name, const Ranking& ranking, Period period = Period::Day,
    std::int64_t start = today)
{
    // The token is taken at the moment of keeping, so no write can fall between the two; the race
    // test passes an earlier token itself.
    cache.keep(board, "en", period, start, name, ranking, cache.token(board, "en"));
}

bool kept(const RankingCache& cache, Board board, std::string_view name, Period period = Period::Day,
    std::int64_t start = today)
{
    // A hit needs more than the rows: after a score, the writer's name misses even while Watcher
    // still finds the same rows.
    return cache.find(board, "en", period, start, name).has_value();
}

TEST(RankingCache, AScoreDropsTheWritersOwnResultAndTheRowsOnlyWhenItCanReachThem)
{
    struct Case {
        const char* what;
        Board board;
        Ranking ranking;
        std::optional<OwnResult> writerBefore;  // kept for the writer "Q" before the write; nothing: not kept
        // Empty means that Q writes without anything having been kept for it, so the cache cannot
        // know its sum.
        std::string writer;
        std::int64_t points;
        bool rowsStay;
    };
    // With 99 rows there is a free place, so even 1 point may enter the board.
    Ranking partial = fullBoard();
    partial.rows.pop_back();
    // For single games the new score alone counts against the last row's 10, and a tie already
    // drops the rows. For matches it is added to the kept sum: 3 + 6 = 9 stays below, 3 + 7 = 10
    // reaches the row. A kept ranking without an own result counts as a sum of 0, so 9 stays
    // below; without a kept ranking even 1 point has to drop the rows.
    const Case cases[] = {
        {"single: below the last row", Board::Single, fullBoard(), std::nullopt, "Q", 9, true},
        {"single: level with the last row", Board::Single, fullBoard(), std::nullopt, "Q", 10, false},
        {"single: a player on the board", Board::Single, fullBoard(), std::nullopt, "P50", 1, false},
        {"single: a board with room", Board::Single, partial, std::nullopt, "Q", 1, false},
        {"match: known sum stays below", Board::Match, fullBoard(), OwnResult{3, 0}, "Q", 6, true},
        {"match: known sum reaches the last row", Board::Match, fullBoard(), OwnResult{3, 0}, "Q", 7, false},
        {"match: no result yet, stays below", Board::Match, fullBoard(), std::nullopt, "Q", 9, true},
        {"match: sum not known", Board::Match, fullBoard(), std::nullopt, "", 1, false},
    };
    for (const Case& c : cases) {
        RankingCache cache;
        keep(cache, c.board, "Watcher", c.ranking);
        Ranking writers = c.ranking;
        writers.own = c.writerBefore;
        const std::string writer = c.writer.empty() ? "Q" : c.writer;
        if (!c.writer.empty()) keep(cache, c.board, writer, writers);
        cache.scoreAdded(writer, c.board, "en", c.points);
        EXPECT_FALSE(kept(cache, c.board, writer)) << c.what;
        EXPECT_EQ(kept(cache, c.board, "Watcher"), c.rowsStay) << c.what;
    }
}

TEST(RankingCache, AWriteTouchesOnlyItsBoardAndLanguage)
{
    RankingCache cache;
    keep(cache, Board::Single, "Watcher", fullBoard());
    keep(cache, Board::Match, "Watcher", fullBoard());
    // P1 is on the board, so either write would drop the English single rows if board or language
    // were ignored.
    cache.scoreAdded("P1", Board::Match, "en", 5);
    cache.scoreAdded("P1", Board::Single, "fr", 5);
    EXPECT_TRUE(kept(cache, Board::Single, "Watcher"));
    EXPECT_FALSE(kept(cache, Board::Match, "Watcher"));
}

TEST(RankingCache, AnAvatarChangeDropsTheRowsThatShowIt)
{
    RankingCache cache;
    keep(cache, Board::Single, "Watcher", fullBoard());
    // Q is in none of the rows, while P99 below is in the last one.
    cache.avatarChanged("Q");
    EXPECT_TRUE(kept(cache, Board::Single, "Watcher"));
    cache.avatarChanged("P99");
    EXPECT_FALSE(kept(cache, Board::Single, "Watcher"));
}

TEST(RankingCache, AReadThatRacedAWriteIsNotKept)
{
    RankingCache cache;
    const RankingCache::Token before = cache.token(Board::Single, "en");
    cache.scoreAdded("Q", Board::Single, "fr", 5);  // another language: no harm
    cache.keep(Board::Single, "en", Period::Day, today, "Watcher", fullBoard(), before);
    EXPECT_TRUE(kept(cache, Board::Single, "Watcher"));

    const RankingCache::Token stale = cache.token(Board::Single, "en");
    cache.scoreAdded("Q", Board::Single, "en", 5);
    cache.keep(Board::Single, "en", Period::Day, today, "Other", fullBoard(), stale);
    EXPECT_FALSE(kept(cache, Board::Single, "Other"));
    const RankingCache::Token beforeAvatar = cache.token(Board::Single, "en");
    cache.avatarChanged("Q");
    cache.keep(Board::Single, "en", Period::Day, today, "Other", fullBoard(), beforeAvatar);
    EXPECT_FALSE(kept(cache, Board::Single, "Other"));

    // Dropping everything (changes may have gone unseen) also spoils reads begun before it, on boards
    // that were not kept at all until then.
    const RankingCache::Token unseenBoard = cache.token(Board::Match, "de");
    cache.dropAll();
    EXPECT_FALSE(kept(cache, Board::Single, "Watcher"));
    cache.keep(Board::Match, "de", Period::Day, today, "Other", fullBoard(), unseenBoard);
    EXPECT_FALSE(cache.find(Board::Match, "de", Period::Day, today, "Other"));
}

TEST(RankingCache, WithAnAgeLimitNothingOlderIsAnswered)
{
    RankingCache::Clock::time_point now{};
    RankingCache cache(100, std::chrono::seconds(30), [&] { return now; });
    keep(cache, Board::Single, "A", fullBoard());
    now += std::chrono::seconds(20);
    keep(cache, Board::Single, "B", fullBoard());  // the rows again, and B's own result
    now += std::chrono::seconds(15);
    EXPECT_FALSE(kept(cache, Board::Single, "A")) << "A's own result is 35 s old";
    EXPECT_TRUE(kept(cache, Board::Single, "B"));
    now += std::chrono::seconds(16);
    EXPECT_FALSE(kept(cache, Board::Single, "B")) << "the rows are 31 s old";
}

TEST(BoardChanges, NotificationsOfOtherNodesAreReadOrIgnored)
{
    struct Case {
        const char* payload;
        std::optional<std::string> read;  // kind:name:board:language:points; nothing: ignored
    };
    const Case cases[] = {
        {"s|en|30|Slon", "score:Slon:s:en:30"},
        {"m|sr|-2|Sova", "score:Sova:m:sr:-2"},
        {"a|Lisica", "avatar:Lisica"},
        {"a|", std::nullopt},
        {"s|en|30|", std::nullopt},
        {"s||30|Slon", std::nullopt},
        {"s|en|3x|Slon", std::nullopt},
        {"s|en|30|Sl|on", std::nullopt},
        {"x|Slon", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& each : cases) {
        const auto change = BoardChanges::parse(each.payload);
        std::optional<std::string> read;
        if (change && change->kind == BoardChanges::Change::Kind::Avatar) read = "avatar:" + change->name;
        if (change && change->kind == BoardChanges::Change::Kind::Score) {
            read = "score:" + change->name + ":" + (change->board == Board::Single ? "s" : "m") + ":" +
                change->language + ":" + std::to_string(change->points);
        }
        EXPECT_EQ(read, each.read) << each.payload;
    }
}

TEST(RankingCache, ANewPeriodReplacesTheOldAndOwnResultsAreBounded)
{
    // Room for three own results, which the loop at the end exceeds.
    RankingCache cache(3);
    keep(cache, Board::Single, "A", fullBoard({{5, 1}}), Period::Week, today);
    EXPECT_EQ(cache.find(Board::Single, "en", Period::Week, today, "A")->own->points, 5);
    EXPECT_FALSE(kept(cache, Board::Single, "A", Period::Day)) << "each period apart";
    // A later start of the same period kind takes the place of the earlier week, and A's result
    // goes with it.
    keep(cache, Board::Single, "B", fullBoard(), Period::Week, today + 7 * 86400);
    EXPECT_FALSE(kept(cache, Board::Single, "A", Period::Week, today));
    EXPECT_TRUE(kept(cache, Board::Single, "B", Period::Week, today + 7 * 86400));
    keep(cache, Board::Single, "A", fullBoard(), Period::Week, today);
    EXPECT_FALSE(kept(cache, Board::Single, "A", Period::Week, today)) << "an older period is not kept";

    // B, C, D and E make four names for three places. B, kept first, must be gone and E, kept
    // last, must be there; what happens to C and D is left open.
    for (const char* name : {"C", "D", "E"}) keep(cache, Board::Single, name, fullBoard(), Period::Week, today + 7 * 86400);
    EXPECT_FALSE(kept(cache, Board::Single, "B", Period::Week, today + 7 * 86400));
    EXPECT_TRUE(kept(cache, Board::Single, "E", Period::Week, today + 7 * 86400));
}

}  // namespace
}  // namespace tessarion::backend
