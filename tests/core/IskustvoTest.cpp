// Experience thresholds and the level-up check.
#include "core/Iskustvo.h"

#include "core/Stanje.h"

#include <gtest/gtest.h>

namespace {

TEST(Iskustvo, ThresholdTable)
{
    const int expected[] = {1000, 3000, 5200, 7600, 10200, 13000, 16000, 19200, 22600, 26200,
        30000, 34000, 38200, 42600, 47200, 52000, 57000, 62200, 67600};
    for (int level = 1; level <= 19; ++level) {
        EXPECT_EQ(Iskustvo::XPZaNivo(level), expected[level - 1]) << "level " << level;
    }
    EXPECT_EQ(Iskustvo::XPZaNivo(20), 0);
    EXPECT_EQ(Iskustvo::XPZaNivo(27), 0);
    EXPECT_EQ(Iskustvo::XPZaNivo(0), std::nullopt);

    stanje().profil.igracXPSledeciNivo = 4321;
    stanje().profil.igracLevel = 0;
    Iskustvo::OdrediXP();
    EXPECT_EQ(stanje().profil.igracXPSledeciNivo, 4321);  // below level 1: unchanged
    stanje().profil.igracLevel = 7;
    Iskustvo::OdrediXP();
    EXPECT_EQ(stanje().profil.igracXPSledeciNivo, 16000);
}

// The state before the check, the state expected after it, and whether a level was gained.
struct XPCase {
    int level, xp;
    bool guest;
    int levelAfter, xpAfter, thresholdAfter;
    bool gained;
};

TEST(Iskustvo, ProvjeriXP)
{
    const XPCase cases[] = {
        {5, 10200, false, 6, 0, 13000, true},  // exactly the threshold
        {5, 15000, false, 6, 0, 13000, true},  // the rest is dropped, one level only
        {5, 10199, false, 5, 10199, 10200, false},
        {1, 1000, false, 2, 0, 3000, true},
        {19, 67600, false, 20, 0, 0, true},
        {20, 5000, false, 20, 0, 0, false},  // the top level keeps no XP
        {20, 0, false, 20, 0, 0, false},
        {5, 15000, true, 5, 15000, 10200, false},  // guests never change
        {20, 5000, true, 20, 5000, 0, false},
        {0, 500, false, 0, 500, 4321, false},  // no level yet
    };
    for (const XPCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " xp " << c.xp << " guest " << c.guest);
        stanje().profil.igracLevel = c.level;
        stanje().profil.igracXP = c.xp;
        stanje().profil.ulogovanKaoGost = c.guest;
        stanje().profil.igracXPSledeciNivo = c.level >= 1 ? *Iskustvo::XPZaNivo(c.level) : 4321;
        EXPECT_EQ(Iskustvo::ProvjeriXP(), c.gained);
        EXPECT_EQ(stanje().profil.igracLevel, c.levelAfter);
        EXPECT_EQ(stanje().profil.igracXP, c.xpAfter);
        EXPECT_EQ(stanje().profil.igracXPSledeciNivo, c.thresholdAfter);
    }
    stanje().profil.ulogovanKaoGost = false;
}

}  // namespace
