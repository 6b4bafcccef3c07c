// The logins checked in the last minute. The game asks for its session right after its login with the
// same name and digest; remembering the check spares that second password hash, which is the costly
// part of a login.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::backend {

class RecentLogins {
public:
    static constexpr std::int64_t keptSeconds = 60;
    // Most logins kept; past it the expired ones go, and if that is not enough, all of them.
    static constexpr std::size_t mostKept = 65536;

    RecentLogins();

    // True when digest was checked against this stored password hash within keptSeconds before now.
    bool checked(std::string_view passwordHash, std::string_view digest, std::int64_t now);
    // Remembers a check that succeeded at now.
    void remember(std::string_view passwordHash, std::string_view digest, std::int64_t now);

private:
    // Keyed by an HMAC under a key of this process only, so what is kept gives nothing away: the
    // stored hash is part of it, so a changed password is never taken as checked.
    std::string keyOf(std::string_view passwordHash, std::string_view digest) const;

    std::string processKey_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::int64_t> checkedAt_;
};

}  // namespace tessarion::backend
