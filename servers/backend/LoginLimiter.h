// Slows down password guessing and account flooding. Failed logins are counted per account name and
// client address together, per address across names, and per name across addresses; each count has a
// few free failures, after which every further one locks for a growing delay. Sign-ups are counted per
// address and per device identifier within a window.
#pragma once

#include "LimitStore.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace tessarion::backend {

struct LimitRule {
    int freeFailures = 5;                        // failures before the first lock
    std::chrono::seconds firstDelay{1};          // lock after the first failure past the free ones
    std::chrono::seconds longestDelay{15 * 60};  // the delay doubles up to this
    std::chrono::seconds forgetAfter{60 * 60};   // a quiet spell this long clears the count
};

struct LoginRules {
    // One name guessed from one address: about 18 checked guesses in an hour.
    LimitRule perNameAndAddress{};
    // One address guessing any names: about 33 an hour.
    LimitRule perAddress{20};
    // One name guessed from any number of addresses: about 70 in the first hour of an attack, then 4
    // an hour. Only this count refuses a login from an address that has not failed for the name, and
    // it does not hold back a login the owner is recognised by (an address or device known to it).
    LimitRule perName{60};
};

struct SignUpRules {
    int perAddress = 5;  // accounts made from one address within a window
    int perDevice = 2;   // accounts made for one device identifier within a window
    std::chrono::seconds window{60 * 60};
};

class LoginLimiter {
public:
    using Clock = std::chrono::system_clock;

    // store must outlive the limiter.
    explicit LoginLimiter(LimitStore& store, LoginRules rules = {}, SignUpRules signUps = {},
        std::function<Clock::time_point()> now = &Clock::now);

    // True when a login for name from address may be checked now. A refused attempt is not counted,
    // so waiting out a lock is always enough. recognised, asked only when the lock of the name alone
    // holds the login back, tells whether the login comes from where the owner logged in before; the
    // name's lock then lets it through.
    bool allowed(std::string_view name, std::string_view address, const std::function<bool()>& recognised = {});
    // Counts a wrong password (or unknown name) for the name from the address, the address and the name.
    void recordFailure(std::string_view name, std::string_view address);
    // A correct password clears the count of the name from that address. The address keeps its count,
    // and so does the name: its owner logging in does not give guessers elsewhere a fresh allowance.
    void recordSuccess(std::string_view name, std::string_view address);

    // True when one more account may be made from address for device now, and then counts it; every
    // admitted attempt counts, whatever its outcome, since each costs a password hash.
    bool admitSignUp(std::string_view address, std::string_view device);

private:
    bool unlocked(std::string_view key, std::int64_t nowMs);
    void fail(const LimitRule& rule, std::string_view key, std::int64_t nowMs);
    bool withinWindow(std::string_view key, int allowance, std::int64_t nowMs);
    std::int64_t nowMs() const;

    LimitStore& store_;
    LoginRules rules_;
    SignUpRules signUps_;
    std::function<Clock::time_point()> now_;
};

}  // namespace tessarion::backend
