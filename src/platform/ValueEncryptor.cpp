// AES-256-GCM with a random nonce per value, Base64 on the outside; OpenSSL does the cryptography.
#include "platform/ValueEncryptor.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Log.h"
// Generated at configure time from the key file named by TESSARION_CONFIG_KEY_FILE.
#include "platform_generated/ConfigKey.h"
#include "base/ParseNumber.h"

namespace platform {
namespace {

// A value is laid out as nonce, encrypted text, tag. Both directions compute their offsets from
// these two sizes, so changing either makes stored values unreadable. 12 bytes is the default GCM
// nonce length, which is why no length is set on the context.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string base64Encode(const std::vector<unsigned char>& bytes)
{
    // Each 3 bytes, or part of them, become 4 characters: 28 bytes give 4 * (30 / 3) = 40.
    // EVP_EncodeBlock also writes a null after them, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Strict Base64: only the standard alphabet, a length that is a multiple of 4, padding at the end only.
std::optional<std::vector<unsigned char>> base64Decode(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The size check above guarantees at least 4 characters, so the one before the last exists.
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock skips some surrounding white space, so the alphabet is checked here first.
    // An '=' before the padding is refused too.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return std::nullopt;
    }
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" decodes to 3, and taking off the 2
    // padding characters leaves the 1 real byte.
    bytes.resize(static_cast<std::size_t>(n) - padding);
    return bytes;
}

}  // namespace

const ValueEncryptor& ValueEncryptor::build()
{
    // Built once, on the first call, even if several threads arrive together; callers share the
    // one instance.
    static const ValueEncryptor encryptor([] {
        Key key{};
        static_assert(sizeof generated::kConfigKey == kKeySize, "the configured key must be 32 bytes");
        for (std::size_t i = 0; i < kKeySize; ++i) key[i] = generated::kConfigKey[i];
        return key;
    }());
    return encryptor;
}

std::optional<ValueEncryptor::Key> ValueEncryptor::keyFromHex(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.size() != 2 * kKeySize) return std::nullopt;
    Key key{};
    for (std::size_t i = 0; i < kKeySize; ++i) {
        const std::optional<std::uint8_t> byte = base::parseNumber<std::uint8_t>(text.substr(2 * i, 2), 16);
        if (!byte) return std::nullopt;
        key[i] = *byte;
    }
    return key;
}

std::string ValueEncryptor::EncryptString(std::string_view text) const
{
    std::vector<unsigned char> out(kNonceSize + text.size() + kTagSize);
    // Failures below mean a broken crypto library, not bad input: they are programmer-level faults.
    const bool nonceOk = RAND_bytes(out.data(), static_cast<int>(kNonceSize)) == 1;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    const bool ok = nonceOk && ctx &&
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), out.data()) == 1 &&
        EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &len,
            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + len, &len) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
            out.data() + kNonceSize + text.size()) == 1;
    if (!ok) {
        logLine(LogKind::Warning, "value encryption failed inside the crypto library");
        std::abort();
    }
    return base64Encode(out);
}

// The number is encrypted as decimal text, which tryDecryptInt() parses back.
std::string ValueEncryptor::EncryptInt(int value) const { return EncryptString(std::to_string(value)); }

std::optional<std::string> ValueEncryptor::tryDecryptString(std::string_view text) const
{
    const std::optional<std::vector<unsigned char>> bytes = base64Decode(text);
    // Anything under 28 bytes cannot hold a nonce and a tag, and the subtraction below would wrap
    // around. Exactly 28 bytes is an encrypted empty string.
    if (!bytes || bytes->size() < kNonceSize + kTagSize) return std::nullopt;
    const std::size_t size = bytes->size() - kNonceSize - kTagSize;
    std::string plain(size, '\0');
    std::vector<unsigned char> tag(bytes->end() - kTagSize, bytes->end());
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    // The expected tag must be set before the final step, which compares it. Until that succeeds,
    // plain holds unverified bytes, so it is returned only when the whole chain passes.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), bytes->data()) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
            bytes->data() + kNonceSize, static_cast<int>(size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
    if (!ok) return std::nullopt;  // wrong key or altered text: the tag does not match
    return plain;
}

std::optional<int> ValueEncryptor::tryDecryptInt(std::string_view text) const
{
    const std::optional<std::string> plain = tryDecryptString(text);
    if (!plain) return std::nullopt;
    return base::parseNumber<int>(*plain);
}

int ValueEncryptor::DecryptInt(std::string_view text) const
{
    if (const std::optional<int> value = tryDecryptInt(text)) return *value;
    logLine(LogKind::Warning, "cannot decrypt a protected integer (" + std::to_string(text.size()) + " characters of text that this key did not produce); using 0");
    return 0;
}

std::string ValueEncryptor::DecryptString(std::string_view text) const
{
    if (std::optional<std::string> value = tryDecryptString(text)) return std::move(*value);
    logLine(LogKind::Warning, "cannot decrypt a protected string (" + std::to_string(text.size()) + " characters of text that this key did not produce); using the empty string");
    return {};
}

}  // namespace platform
