#pragma once
// HMAC-SHA256 as text, for the signatures of a player's session requests.

#include <string>
#include <string_view>

namespace platform {

class HmacSha256 {
public:
    // HMAC-SHA256 (RFC 2104) of the bytes of `text` under the bytes of `key`, as 64 lower-case
    // hexadecimal digits.
    static std::string hex(std::string_view key, std::string_view text);
};

}  // namespace platform
