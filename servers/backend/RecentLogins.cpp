// The logins checked in the last minute.
#include "RecentLogins.h"

#include "common/Digest.h"

#include <iterator>

namespace tessarion::backend {

RecentLogins::RecentLogins() : processKey_(servers::randomHex(32)) {}

std::string RecentLogins::keyOf(std::string_view passwordHash, std::string_view digest) const
{
    std::string text(passwordHash);
    text.append("|").append(digest);
    return servers::hmacSha256Hex(processKey_, text);
}

bool RecentLogins::checked(std::string_view passwordHash, std::string_view digest, std::int64_t now)
{
    const std::string key = keyOf(passwordHash, digest);
    const std::lock_guard lock(mutex_);
    const auto found = checkedAt_.find(key);
    return found != checkedAt_.end() && now - found->second < keptSeconds;
}

void RecentLogins::remember(std::string_view passwordHash, std::string_view digest, std::int64_t now)
{
    std::string key = keyOf(passwordHash, digest);
    const std::lock_guard lock(mutex_);
    if (checkedAt_.size() >= mostKept) {
        std::erase_if(checkedAt_, [now](const auto& entry) { return now - entry.second >= keptSeconds; });
        if (checkedAt_.size() >= mostKept) checkedAt_.clear();
    }
    checkedAt_[std::move(key)] = now;
}

}  // namespace tessarion::backend
