// The login and sign-up limits, driven by a fake clock.
#include "backend/LoginLimiter.h"

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

using namespace std::chrono_literals;

// Drives the limiter by moving now by hand, which the limiter reads through the lambda, so no test
// sleeps. Failures are counted side by side for a name from one address, for an address and for a
// name from anywhere, and a lock on one of these counts is enough to refuse a login. The tests
// keep the other counts within their free failures or under shorter locks, so that the count under
// test decides. A second fixture plays patient guessers against the default rules.
class LoginLimiterTest : public ::testing::Test {
protected:
    LoginLimiter::Clock::time_point now{std::chrono::hours(500000)};
    // Must stay above limiter, which takes it in its constructor, because members are initialised
    // in the order of their declaration.
    MemoryLimitStore store;
    // Small rules: 3 free failures for a name from one address, 6 for an address, 10 for a name.
    LoginLimiter limiter{store, LoginRules{{3, 1s, 8s, 60s}, {6, 1s, 8s, 60s}, {10, 1s, 8s, 60s}},
        SignUpRules{3, 2, 60s}, [this] { return now; }};

    void failTimes(int count, std::string_view name, std::string_view address)
    {
        // Records without asking allowed() and without moving the clock, so all these failures
        // fall at the same instant.
        for (int i = 0; i < count; ++i) limiter.recordFailure(name, address);
    }
};

TEST_F(LoginLimiterTest, ANameGuessedFromOneAddressLocksThereWithADoublingDelay)
{
    failTimes(3, "Slon", "10.0.0.1");
    EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.1"));
    // The fourth failure locks for 1 s and each later one doubles that up to the cap of 8 s. The
    // last two are also the seventh and eighth for the address, but its own locks of 1 s and 2 s
    // end sooner. The name reaches eight of its ten free failures, so other addresses stay open.
    const std::chrono::seconds expectedLocks[] = {1s, 2s, 4s, 8s, 8s};
    for (const auto lock : expectedLocks) {
        limiter.recordFailure("Slon", "10.0.0.1");
        EXPECT_FALSE(limiter.allowed("Slon", "10.0.0.1"));
        // The owner, elsewhere, is checked all the while.
        EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.2"));
        // A lock covers its length without the end point: refused 1 ms before, allowed at the
        // exact moment.
        now += lock - 1ms;
        EXPECT_FALSE(limiter.allowed("Slon", "10.0.0.1")) << lock.count();
        now += 1ms;
        EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.1")) << lock.count();
    }
    EXPECT_TRUE(limiter.allowed("Sova", "10.0.0.3"));
}

TEST_F(LoginLimiterTest, FailuresAreForgottenAfterAQuietSpell)
{
    // As many failures as are free: one more locks unless the earlier ones were forgotten.
    struct Case {
        std::chrono::milliseconds quiet;
        bool allowedAfterOneMore;
    };
    // At 59.999 s the next failure is still the fourth and locks. At 60 s the count starts again,
    // so it is the first.
    const Case cases[] = {{60s - 1ms, false}, {60s, true}, {10min, true}};
    int round = 0;
    for (const Case& c : cases) {
        const std::string name = "Slon" + std::to_string(round++);
        failTimes(3, name, "10.0.0.1");
        now += c.quiet;
        limiter.recordFailure(name, "10.0.0.1");
        EXPECT_EQ(limiter.allowed(name, "10.0.0.1"), c.allowedAfterOneMore) << c.quiet.count();
        // The new name gives each round a fresh count, but the address is shared. Without this
        // pause its four failures per round would add up to eight, past the six that are free.
        now += 1h;
    }
}

TEST_F(LoginLimiterTest, ACorrectPasswordClearsOnlyTheCountOfThatNameFromThatAddress)
{
    failTimes(3, "Slon", "10.0.0.1");
    limiter.recordSuccess("Slon", "10.0.0.1");
    // This counts as the first failure after the success, where it would otherwise be the fourth
    // and lock.
    limiter.recordFailure("Slon", "10.0.0.1");
    EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.1"));

    // The name's count across addresses stays: 10 failures from five addresses, a success, then one more.
    for (int i = 0; i < 5; ++i) failTimes(2, "Sova", "10.0.1." + std::to_string(i));
    limiter.recordSuccess("Sova", "10.0.1.0");
    // The eleventh failure for the name comes from an address that had none, so just the count
    // across addresses can lock.
    limiter.recordFailure("Sova", "10.0.1.9");
    EXPECT_FALSE(limiter.allowed("Sova", "10.0.2.1"));
}

TEST_F(LoginLimiterTest, AnAddressGuessingManyNamesIsLocked)
{
    // Each name fails once, so no name comes near its own limit. The six failures are free for the
    // address and the seventh locks it for every name tried from there.
    for (int i = 0; i < 6; ++i) limiter.recordFailure("name" + std::to_string(i), "10.0.0.1");
    EXPECT_TRUE(limiter.allowed("fresh", "10.0.0.1"));
    limiter.recordFailure("name6", "10.0.0.1");
    EXPECT_FALSE(limiter.allowed("fresh", "10.0.0.1"));
    EXPECT_TRUE(limiter.allowed("fresh", "10.0.0.2"));
    // A correct login does not lift the lock on the address, so one valid account cannot buy
    // further guesses at others.
    limiter.recordSuccess("fresh", "10.0.0.1");
    EXPECT_FALSE(limiter.allowed("other", "10.0.0.1"));
}

TEST_F(LoginLimiterTest, SignUpsAreLimitedPerAddressAndPerDeviceWithinTheWindow)
{
    EXPECT_TRUE(limiter.admitSignUp("10.0.0.1", "device-a"));
    EXPECT_TRUE(limiter.admitSignUp("10.0.0.1", "device-a"));
    // Either limit refuses by itself: this address has no sign-ups yet, but the device has used
    // its two.
    EXPECT_FALSE(limiter.admitSignUp("10.0.0.2", "device-a")) << "the device's two are used";
    EXPECT_TRUE(limiter.admitSignUp("10.0.0.1", "device-b"));
    EXPECT_FALSE(limiter.admitSignUp("10.0.0.1", "device-c")) << "the address's three are used";
    EXPECT_TRUE(limiter.admitSignUp("10.0.0.3", "device-c"));
    now += 59s;
    EXPECT_FALSE(limiter.admitSignUp("10.0.0.1", "device-d"));
    now += 1s;
    // The first sign-ups are now exactly 60 s old and no longer count. The refused try a second
    // earlier did not prolong the wait.
    EXPECT_TRUE(limiter.admitSignUp("10.0.0.1", "device-d"));
    EXPECT_TRUE(limiter.admitSignUp("10.0.0.2", "device-a"));
}

TEST_F(LoginLimiterTest, TheOwnerRecognisedGetsPastTheNameLockOnly)
{
    int asked = 0;
    const auto known = [&] {
        ++asked;
        return true;
    };
    EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.9", known));
    EXPECT_EQ(asked, 0) << "asked only when the name's lock holds";
    // Eleven failures from as many addresses lock the name everywhere.
    for (int i = 0; i < 11; ++i) limiter.recordFailure("Slon", "10.0.1." + std::to_string(i));
    EXPECT_FALSE(limiter.allowed("Slon", "10.0.0.9"));
    EXPECT_FALSE(limiter.allowed("Slon", "10.0.0.9", [] { return false; }));
    EXPECT_TRUE(limiter.allowed("Slon", "10.0.0.9", known));
    EXPECT_EQ(asked, 1);
    // Locks of the address, or of the name from that address, still hold the owner back.
    failTimes(4, "Slon", "10.0.1.0");
    EXPECT_FALSE(limiter.allowed("Slon", "10.0.1.0", known));
    failTimes(7, "Sova", "10.0.0.9");
    EXPECT_FALSE(limiter.allowed("Slon", "10.0.0.9", known));
}

// Guessers that retry the moment each lock ends, for two hours, under the production rules.
class LoginLimiterDefaults : public ::testing::Test {
protected:
    LoginLimiter::Clock::time_point now{std::chrono::hours(500000)};
    MemoryLimitStore store;
    LoginLimiter limiter{store, LoginRules{}, SignUpRules{}, [this] { return now; }};

    // Checked guesses in each of two hours; address(i) gives the address of the i-th guess.
    template <typename Address>
    std::array<int, 2> guessForTwoHours(Address address, bool& ownerAlwaysChecked)
    {
        std::array<int, 2> checked{};
        const auto start = now;
        int guess = 0;
        // Time moves just when a guess is refused, so the guesser spends its free guesses at once
        // and then one as each lock ends, to the nearest second. The guess number stays put while
        // waiting, so the same address tries again.
        while (now - start < 2h) {
            if (limiter.allowed("Slon", address(guess))) {
                limiter.recordFailure("Slon", address(guess));
                ++checked[now - start < 1h ? 0 : 1];
                ++guess;
            } else {
                now += 1s;
            }
            // One refusal leaves the flag false for the rest of the run.
            ownerAlwaysChecked = ownerAlwaysChecked && limiter.allowed("Slon", "192.168.1.1");
        }
        return checked;
    }
};

TEST_F(LoginLimiterDefaults, OneAddressGetsAboutTwentyGuessesAnHourAndTheOwnerStillGetsIn)
{
    bool ownerChecked = true;
    const auto checked = guessForTwoHours([](int) { return std::string("10.0.0.1"); }, ownerChecked);
    EXPECT_GE(checked[0], 15);
    EXPECT_LE(checked[0], 20);
    // The first hour includes the free guesses and the short early locks. By the second hour the
    // locks have grown, so few guesses remain.
    EXPECT_LE(checked[1], 4);
    EXPECT_TRUE(ownerChecked);
}

TEST_F(LoginLimiterDefaults, GuessesFromEverNewAddressesAreBoundedPerName)
{
    bool ownerChecked = true;
    const auto checked = guessForTwoHours([](int i) { return "10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".1"; }, ownerChecked);
    EXPECT_GE(checked[0], 60);
    EXPECT_LE(checked[0], 75);
    EXPECT_LE(checked[1], 4);
}

}  // namespace
}  // namespace tessarion::backend
