// Random numbers: a seed repeats the sequence; ranges keep their bounds.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace platform {
namespace {

std::vector<int> draws(Random& random)
{
    std::vector<int> values;
    for (int i = 0; i < 50; ++i) values.push_back(random.range(0, 1000000));
    return values;
}

TEST(Random, SameSeedSameSequence)
{
    Random a(12345);
    Random b(12345);
    Random c(54321);
    const auto first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    a.seed(12345);
    EXPECT_EQ(draws(a), first);
}

TEST(Random, RangesStayInsideTheirBounds)
{
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(1, 26);  // like a filler letter index: 1 .. 25
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 25);
        seen.insert(v);
        const float f = random.rangeFloat(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(seen.size(), 25u);  // every value comes up
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.rangeFloat(1.5f, 1.5f), 1.5f);
}

}  // namespace
}  // namespace platform
