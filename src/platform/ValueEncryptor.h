#pragma once
// The value encryptor: integers and strings to Base64 text and back, AES-256-GCM under a 32-byte key.
//
// Protected game values (points, coins, stocks) and the encrypted build configuration are held only in
// this form. Every encryption draws a fresh random nonce, so equal values give different texts; the
// authentication tag makes a wrong key or a damaged text a reported failure instead of garbage.
// Text layout: Base64(nonce[12] | ciphertext | tag[16]).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ValueEncryptor {
public:
    static constexpr std::size_t kKeySize = 32;
    using Key = std::array<std::uint8_t, kKeySize>;

    explicit ValueEncryptor(const Key& key) : key_(key) {}

    // The encryptor under the build's key (the CMake setting TESSARION_CONFIG_KEY_FILE); the same key
    // encrypted the build configuration under assets/config/.
    static const ValueEncryptor& build();

    // Reads a key written as 64 hexadecimal digits (surrounding white space ignored); nothing when the
    // text is not such a key.
    static std::optional<Key> keyFromHex(std::string_view text);

    std::string EncryptInt(int value) const;
    std::string EncryptString(std::string_view text) const;

    // The decrypted value, or nothing when `text` is not a ciphertext of this key (garbage, truncated,
    // another key) or, for integers, does not hold a decimal int.
    std::optional<int> tryDecryptInt(std::string_view text) const;
    std::optional<std::string> tryDecryptString(std::string_view text) const;

    // As the try forms, for callers that need a plain value: a failure logs one warning line and gives 0
    // or the empty string.
    int DecryptInt(std::string_view text) const;
    std::string DecryptString(std::string_view text) const;

private:
    Key key_{};
};

}  // namespace platform
