// Keyed and plain SHA-256 digests over libsodium.
#include "Digest.h"

#include "base/Verify.h"

#include <sodium.h>

#include <array>
#include <vector>

namespace tessarion::servers {

namespace {

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::string toHex(const unsigned char* bytes, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::string hmacSha256Hex(std::string_view key, std::string_view text)
{
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, bytesOf(key), key.size());
    crypto_auth_hmacsha256_update(&state, bytesOf(text), text.size());
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> digest{};
    crypto_auth_hmacsha256_final(&state, digest.data());
    return toHex(digest.data(), digest.size());
}

std::string sha256Hex(std::string_view text)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), bytesOf(text), text.size());
    return toHex(digest.data(), digest.size());
}

std::string randomHex(std::size_t bytes)
{
    VERIFY(sodium_init() >= 0, "libsodium starts");
    std::vector<unsigned char> random(bytes);
    randombytes_buf(random.data(), random.size());
    return toHex(random.data(), random.size());
}

bool equalInConstantTime(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tessarion::servers
