// Slows down password guessing: failed logins are counted per account name and per client address,
// and after a few free failures each further one locks that name (or address) for a growing delay.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::backend {

struct LimitRule {
    int freeFailures = 5;                        // failures before the first lock
    std::chrono::seconds firstDelay{1};          // lock after the first failure past the free ones
    std::chrono::seconds longestDelay{15 * 60};  // the delay doubles up to this
    std::chrono::seconds forgetAfter{60 * 60};   // a quiet spell this long clears the count
};

class LoginLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // With the default rules an account name takes at most about 18 failures an hour, an address 33.
    explicit LoginLimiter(LimitRule perName = {}, LimitRule perAddress = addressDefaults(),
        std::function<Clock::time_point()> now = &Clock::now);

    // True when a login for name from address may be checked now; false while either is locked.
    // A refused attempt is not counted, so waiting out a lock is always enough.
    bool allowed(std::string_view name, std::string_view address);
    // Counts a wrong password (or unknown name) against both the name and the address.
    void recordFailure(std::string_view name, std::string_view address);
    // A correct password clears the name's count; the address keeps its count.
    void recordSuccess(std::string_view name);

    static LimitRule addressDefaults() { return LimitRule{20, std::chrono::seconds{1}, std::chrono::seconds{15 * 60},
        std::chrono::seconds{60 * 60}}; }

private:
    struct Entry {
        int failures = 0;
        Clock::time_point lastFailure{};
        Clock::time_point lockedUntil{};
    };
    using Table = std::unordered_map<std::string, Entry>;

    bool unlocked(const Table& table, std::string_view key, Clock::time_point now) const;
    void fail(Table& table, const LimitRule& rule, std::string_view key, Clock::time_point now);
    // Drops entries whose count has been forgotten; bounds memory under a flood of random names.
    void prune(Table& table, const LimitRule& rule, Clock::time_point now);

    static constexpr std::size_t pruneAbove = 100000;

    LimitRule perName_;
    LimitRule perAddress_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    Table names_;
    Table addresses_;
};

}  // namespace tessarion::backend
