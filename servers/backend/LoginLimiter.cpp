// Slows down password guessing: failed logins are counted per account name and per client address.
#include "LoginLimiter.h"

#include <algorithm>

namespace tessarion::backend {

LoginLimiter::LoginLimiter(LimitRule perName, LimitRule perAddress, std::function<Clock::time_point()> now)
    : perName_(perName),
      perAddress_(perAddress),
      now_(std::move(now)) {}

bool LoginLimiter::unlocked(const Table& table, std::string_view key, Clock::time_point now) const
{
    const auto found = table.find(std::string(key));
    return found == table.end() || found->second.lockedUntil <= now;
}

bool LoginLimiter::allowed(std::string_view name, std::string_view address)
{
    const std::lock_guard lock(mutex_);
    const auto now = now_();
    return unlocked(names_, name, now) && unlocked(addresses_, address, now);
}

void LoginLimiter::fail(Table& table, const LimitRule& rule, std::string_view key, Clock::time_point now)
{
    if (table.size() > pruneAbove) prune(table, rule, now);
    Entry& entry = table[std::string(key)];
    if (entry.failures > 0 && now - entry.lastFailure >= rule.forgetAfter) entry.failures = 0;
    ++entry.failures;
    entry.lastFailure = now;
    const int over = entry.failures - rule.freeFailures;
    if (over <= 0) return;
    // firstDelay * 2^(over - 1), capped; the shift is bounded so it cannot overflow.
    const auto doubled = rule.firstDelay * (1LL << std::min(over - 1, 30));
    entry.lockedUntil = now + std::min<std::chrono::seconds>(doubled, rule.longestDelay);
}

void LoginLimiter::recordFailure(std::string_view name, std::string_view address)
{
    const std::lock_guard lock(mutex_);
    const auto now = now_();
    fail(names_, perName_, name, now);
    fail(addresses_, perAddress_, address, now);
}

void LoginLimiter::recordSuccess(std::string_view name)
{
    const std::lock_guard lock(mutex_);
    names_.erase(std::string(name));
}

void LoginLimiter::prune(Table& table, const LimitRule& rule, Clock::time_point now)
{
    std::erase_if(table, [&](const auto& item) {
        return item.second.lockedUntil <= now && now - item.second.lastFailure >= rule.forgetAfter;
    });
}

}  // namespace tessarion::backend
