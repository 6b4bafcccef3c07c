// Request signatures: MD5 of the signed text followed by the signing key, as lower-case hex.
#include "Signature.h"
#include "base/Verify.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <cassert>

namespace tessarion::backend {

Signature::Signature(std::string key) : key_(std::move(key))
{
    assert(!key_.empty() && "the signing key must not be empty");
}

std::string Signature::md5Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const int ok = EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    VERIFY(ok == 1, "MD5 is always available");
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0F]);
    }
    return hex;
}

std::string Signature::sign(std::string_view signedText) const
{
    std::string text;
    text.reserve(signedText.size() + key_.size());
    text.append(signedText).append(key_);
    return md5Hex(text);
}

bool Signature::matches(std::string_view signedText, std::string_view given) const
{
    const std::string expected = sign(signedText);
    // The length is public (always 32); only the digits are compared in constant time.
    if (given.size() != expected.size()) return false;
    return sodium_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace tessarion::backend
