// Slows down password guessing and account flooding, on counts kept in a LimitStore.
#include "LoginLimiter.h"

#include "common/Metrics.h"

#include <algorithm>

namespace tessarion::backend {

namespace {

using std::chrono::milliseconds;

// Turns names, addresses and devices into prefixed keys and keeps one count per key in the
// LimitStore, which holds all state between calls. A login asks allowed first and then reports its
// outcome through recordFailure or recordSuccess, while a sign-up makes the single call
// admitSignUp, which both decides and counts. Times are milliseconds of the injected clock, read
// once per call that needs it, so the keys of one call are judged at the same instant.
std::int64_t ms(std::chrono::seconds span) { return std::chrono::duration_cast<milliseconds>(span).count(); }

// Keys of the counts; the letter keeps the kinds apart, and '|' cannot occur in an account name.
std::string pairKey(std::string_view name, std::string_view address)
{
    return "p|" + std::string(name) + "|" + std::string(address);
}
std::string perNameKey(std::string_view name) { return "n|" + std::string(name); }
std::string addressKey(std::string_view address) { return "a|" + std::string(address); }
std::string signUpAddressKey(std::string_view address) { return "s|" + std::string(address); }
std::string signUpDeviceKey(std::string_view device) { return "d|" + std::string(device); }

void limitHit(std::string_view which)
{
    servers::Metrics::counter("tessarion_backend_limit_hits_total", "Logins and sign-ups held back by their limits.",
        {{"limit", which}})
        .add();
}

}  // namespace

LoginLimiter::LoginLimiter(LimitStore& store, LoginRules rules, SignUpRules signUps,
    std::function<Clock::time_point()> now)
    : store_(store),
      rules_(rules),
      signUps_(signUps),
      now_(std::move(now))
{
}

std::int64_t LoginLimiter::nowMs() const
{
    return std::chrono::duration_cast<milliseconds>(now_().time_since_epoch()).count();
}

// A lock ends at lockedUntilMs itself: an equal now already passes.
bool LoginLimiter::unlocked(std::string_view key, std::int64_t now)
{
    return store_.read(key).lockedUntilMs <= now;
}

bool LoginLimiter::allowed(std::string_view name, std::string_view address, const std::function<bool()>& recognised)
{
    const std::int64_t now = nowMs();
    const bool free = unlocked(pairKey(name, address), now) && unlocked(addressKey(address), now) &&
        (unlocked(perNameKey(name), now) || (recognised && recognised()));
    if (!free) limitHit("login");
    return free;
}

void LoginLimiter::fail(const LimitRule& rule, std::string_view key, std::int64_t now)
{
    store_.update(key, now, [&](LimitEntry& entry) {
        // The quiet spell runs from the latest failure, and the reset comes before the increment,
        // so this failure counts as 1.
        if (entry.count > 0 && now - entry.lastMs >= ms(rule.forgetAfter)) entry.count = 0;
        ++entry.count;
        entry.lastMs = now;
        const int over = entry.count - rule.freeFailures;
        if (over > 0) {
            // firstDelay * 2^(over - 1), capped; the shift is bounded so it cannot overflow.
            const auto doubled = rule.firstDelay * (1LL << std::min(over - 1, 30));
            // With the default rule the 6th failure locks for 1 s, the 7th for 2 s and the 15th
            // for 512 s; the 16th would give 1024 s and is capped at 900 s.
            entry.lockedUntilMs = now + ms(std::min<std::chrono::seconds>(doubled, rule.longestDelay));
        }
        // The later of the two times, so an expired entry holds neither a running lock nor a count
        // still remembered.
        entry.expiresMs = std::max(entry.lockedUntilMs, now + ms(rule.forgetAfter));
    });
}

void LoginLimiter::recordFailure(std::string_view name, std::string_view address)
{
    const std::int64_t now = nowMs();
    fail(rules_.perNameAndAddress, pairKey(name, address), now);
    fail(rules_.perAddress, addressKey(address), now);
    fail(rules_.perName, perNameKey(name), now);
}

void LoginLimiter::recordSuccess(std::string_view name, std::string_view address)
{
    store_.erase(pairKey(name, address));
}

bool LoginLimiter::withinWindow(std::string_view key, int allowance, std::int64_t now)
{
    bool admitted = false;
    store_.update(key, now, [&](LimitEntry& entry) {
        // Here lastMs is the start of the window, not the latest attempt: admissions leave it
        // alone, so steady attempts cannot prolong the window.
        if (now - entry.lastMs >= ms(signUps_.window)) entry = LimitEntry{0, now, 0, now + ms(signUps_.window)};
        admitted = entry.count < allowance;
        if (admitted) ++entry.count;
    });
    return admitted;
}

bool LoginLimiter::admitSignUp(std::string_view address, std::string_view device)
{
    const std::int64_t now = nowMs();
    // The address is counted first: a flood with ever new device identifiers still ends at its allowance.
    const bool admitted = withinWindow(signUpAddressKey(address), signUps_.perAddress, now) && withinWindow(signUpDeviceKey(device), signUps_.perDevice, now);
    if (!admitted) limitHit("sign-up");
    return admitted;
}

}  // namespace tessarion::backend
