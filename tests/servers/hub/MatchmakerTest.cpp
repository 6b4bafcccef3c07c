// The pairing rules: level difference within both ranges, distinct ids, the longest waiting first; friend
// channels pair the two ids their name spells.
#include "Matchmaker.h"

#include <gtest/gtest.h>

using namespace tessarion::hubserver;

// Offers searchers to a matchmaker one by one and checks who is paired and how many stay queued.
// An offer either returns a pair, taking the waiting partner out, or leaves the newcomer waiting.
TEST(Matchmaker, PairsWhenTheDifferenceLiesWithinBothRanges)
{
    struct Case {
        int levelA, rangeA, levelB, rangeB;
        bool paired;
    };
    // The difference must not exceed either range: levels 5 and 7 differ by 2, which 30 allows but
    // 1 does not. Levels 1 and 30 differ by 29, so a range of 29 just suffices and 28 does not.
    const Case cases[] = {
        {5, 1, 6, 1, true},
        {5, 1, 7, 30, false},
        {5, 30, 7, 1, false},
        {7, 2, 5, 2, true},
        {5, 0, 5, 0, true},
        {1, 29, 30, 30, true},
        {1, 28, 30, 30, false},
    };
    for (const Case& c : cases) {
        Matchmaker m;
        EXPECT_FALSE(m.offer("IS_CMatchEN", {1, "a", c.levelA, c.rangeA}));
        auto pair = m.offer("IS_CMatchEN", {2, "b", c.levelB, c.rangeB});
        EXPECT_EQ(pair.has_value(), c.paired) << c.levelA << "/" << c.rangeA << " vs " << c.levelB << "/" << c.rangeB;
        EXPECT_EQ(m.waiting(), c.paired ? 0u : 2u);
    }
}

TEST(Matchmaker, OldestFirstSameIdNeverAndNewRequestReplacesOld)
{
    Matchmaker m;
    EXPECT_FALSE(m.offer("q", {1, "old", 5, 30}));
    EXPECT_FALSE(m.offer("q", {2, "young", 20, 0}));
    EXPECT_FALSE(m.offer("q", {3, "old", 5, 0})) << "the same player on a second connection";
    // Level 6 is 1 away from client 1, within both ranges, but 14 away from client 2. Clients 2
    // and 3 stay queued.
    auto pair = m.offer("q", {4, "new", 6, 1});
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.client, 1u) << "the longest waiting searcher in range comes first";
    EXPECT_EQ(pair->first.id, "old");
    EXPECT_EQ(pair->second.id, "new");
    EXPECT_EQ(m.waiting(), 2u);

    // The move leaves the count at 2, so withdrawing client 3 brings it to 1.
    EXPECT_FALSE(m.offer("other", {2, "young", 5, 0})) << "moves client 2 to another queue";
    m.withdraw(3);
    EXPECT_EQ(m.waiting(), 1u);
    EXPECT_FALSE(m.offer("q", {5, "late", 5, 30})) << "nobody left on q";
}

TEST(Matchmaker, FriendChannelsPairTheTwoIdsThatSpellThePairWhateverTheLevels)
{
    // The channel name joins inviter and invitee without a separator, so a lookalike may fit one reading.
    struct Case {
        const char* channel;
        const char* waiting;
        const char* newcomer;
        bool paired;
    };
    const Case cases[] = {
        {"IS_PMatchannabob", "anna", "bob", true},
        {"IS_PMatchannabob", "bob", "anna", true},
        {"IS_PMatchannabob", "ann", "abob", true},  // the other reading of the same name
        {"IS_PMatchannabob", "anna", "bo", false},
        {"IS_PMatchannabob", "anna", "annabob", false},
        {"IS_PMatchannabob", "nna", "bob", false},
        {"IS_PMatchaa", "a", "a", false},   // one player twice
        {"IS_PMatchaaa", "a", "aa", true},  // both readings fit
    };
    for (const Case& c : cases) {
        Matchmaker m;
        EXPECT_FALSE(m.offer(c.channel, {1, c.waiting, 3, 0}));
        auto pair = m.offer(c.channel, {2, c.newcomer, 90, 0});
        EXPECT_EQ(pair.has_value(), c.paired) << c.channel << ": " << c.waiting << " + " << c.newcomer;
    }
    Matchmaker m;
    EXPECT_FALSE(m.offer("IS_PMatchannabob", {1, "anna", 1, 0}));
    EXPECT_FALSE(m.offer("IS_PMatchannacid", {2, "bob", 1, 0})) << "another pair's channel is another queue";
}
