// Clocks: local dates to 100 ns ticks from 1 January of year 1; time since start moves forward.
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

// Checks the conversion of calendar dates to ticks against fixed values, then uses that conversion
// to judge the current local time. The time since start is compared with the steady clock instead.
TEST(Clock, KnownLocalDatesGiveTheirTickCounts)
{
    // One tick is 100 ns, so 123456789 ns adds 1234567 ticks and the last 89 ns are dropped. The
    // first row fixes the origin at zero, and the leap day checks the month lengths.
    const struct {
        LocalDateTime when;
        std::int64_t ticks;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},
        {{2000, 1, 1, 0, 0, 0, 0}, 630822816000000000},
        {{2024, 2, 29, 12, 34, 56, 0}, 638448068960000000},
        {{2024, 2, 29, 12, 34, 56, 123456789}, 638448068961234567},
        {{9999, 12, 31, 23, 59, 59, 0}, 3155378975990000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when.year);
        EXPECT_EQ(Clock::ticksFromLocal(c.when), c.ticks);
    }
}

TEST(Clock, LocalNowMatchesTheSystemsLocalTime)
{
    const std::time_t before = std::time(nullptr);
    const std::int64_t ticks = Clock::localTicksNow();
    // Not std::time: it reads the coarse clock, which can lag the precise one past a second's turn.
    const std::time_t after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm a{};
    std::tm b{};
    localtime_r(&before, &a);
    localtime_r(&after, &b);
    const auto toTicks = [](const std::tm& t) {
        return Clock::ticksFromLocal({t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0});
    };
    EXPECT_GE(ticks, toTicks(a));
    EXPECT_LT(ticks, toTicks(b) + Clock::kTicksPerSecond);
}

TEST(Clock, SecondsSinceStartAdvanceWithRealTime)
{
    const auto before = std::chrono::steady_clock::now();
    const double first = Clock::secondsSinceStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double second = Clock::secondsSinceStart();
    const auto after = std::chrono::steady_clock::now();
    EXPECT_GE(first, 0.0);
    // At least the 20 ms slept, and never more than passed around the two readings.
    EXPECT_GE(second - first, 0.019);
    EXPECT_LE(second - first, std::chrono::duration<double>(after - before).count());
}

}  // namespace
}  // namespace platform
