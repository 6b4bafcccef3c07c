// The growing lock on repeated failed logins, driven by a fake clock.
#include "backend/LoginLimiter.h"

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

using namespace std::chrono_literals;

class LoginLimiterTest : public ::testing::Test {
protected:
    LoginLimiter::Clock::time_point now{std::chrono::hours(1000)};
    LoginLimiter limiter{LimitRule{3, 1s, 8s, 60s}, LimitRule{6, 1s, 8s, 60s}, [this] { return now; }};

    void failTimes(int count, std::string_view name, std::string_view address)
    {
        for (int i = 0; i < count; ++i) limiter.recordFailure(name, address);
    }
};

TEST_F(LoginLimiterTest, LocksAfterTheFreeFailuresWithADoublingDelay)
{
    failTimes(3, "Slon", "10.0.0.1");
    EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.1"));
    const std::chrono::seconds expectedLocks[] = {1s, 2s, 4s, 8s, 8s};
    for (const auto lock : expectedLocks) {
        limiter.recordFailure("Slon", "10.0.0.2");
        EXPECT_FALSE(limiter.allowed("Slon", "10.0.0.3"));
        now += lock - 1ms;
        EXPECT_FALSE(limiter.allowed("Slon", "10.0.0.3")) << lock.count();
        now += 1ms;
        EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.3")) << lock.count();
    }
    // Other names are not affected by Slon's lock.
    limiter.recordFailure("Slon", "10.0.0.4");
    EXPECT_TRUE(limiter.allowed("Sova", "10.0.0.5"));
}

TEST_F(LoginLimiterTest, SuccessAndAQuietSpellClearTheNameCount)
{
    failTimes(3, "Slon", "10.0.0.1");
    limiter.recordSuccess("Slon");
    limiter.recordFailure("Slon", "10.0.0.2");
    EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.3"));

    failTimes(2, "Sova", "10.0.0.7");
    now += 60s;
    limiter.recordFailure("Sova", "10.0.0.8");
    EXPECT_TRUE(limiter.allowed("Sova", "10.0.0.9")) << "the earlier failures were forgotten";
}

TEST_F(LoginLimiterTest, AnAddressGuessingManyNamesIsLocked)
{
    for (int i = 0; i < 6; ++i) limiter.recordFailure("name" + std::to_string(i), "10.0.0.1");
    EXPECT_TRUE(limiter.allowed("fresh", "10.0.0.1"));
    limiter.recordFailure("name6", "10.0.0.1");
    EXPECT_FALSE(limiter.allowed("fresh", "10.0.0.1"));
    EXPECT_TRUE(limiter.allowed("fresh", "10.0.0.2"));
    // A correct password from the address does not unlock the address.
    limiter.recordSuccess("fresh");
    EXPECT_FALSE(limiter.allowed("other", "10.0.0.1"));
}

TEST(LoginLimiterDefaults, StayWellUnderOneHundredFailuresAnHour)
{
    auto now = LoginLimiter::Clock::time_point{std::chrono::hours(1000)};
    const auto start = now;
    LoginLimiter limiter(LimitRule{}, LoginLimiter::addressDefaults(), [&] { return now; });
    int failures = 0;
    // A guesser that retries the moment each lock ends, from ever new addresses.
    while (now - start < 1h) {
        if (limiter.allowed("Slon", "10.0.0." + std::to_string(failures))) {
            limiter.recordFailure("Slon", "10.0.0." + std::to_string(failures));
            ++failures;
        } else {
            now += 1s;
        }
    }
    EXPECT_LT(failures, 25);
}

}  // namespace
}  // namespace tessarion::backend
