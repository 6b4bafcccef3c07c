// The keyed and plain SHA-256 digests the servers sign and compare with, as lower-case hex.
#pragma once

#include <string>
#include <string_view>

namespace tessarion::servers {

// bytes as lower-case hex.
std::string toHex(const unsigned char* bytes, std::size_t size);
// HMAC-SHA256 of text under key (any length), 64 lower-case hex digits.
std::string hmacSha256Hex(std::string_view key, std::string_view text);
// SHA-256 of text, 64 lower-case hex digits.
std::string sha256Hex(std::string_view text);
// `bytes` random bytes from the kernel's source, as lower-case hex.
std::string randomHex(std::size_t bytes);
// True when the two texts are equal; the time taken does not depend on where they differ (only on
// their length, which is public for every digest compared here).
bool equalInConstantTime(std::string_view a, std::string_view b);

}  // namespace tessarion::servers
