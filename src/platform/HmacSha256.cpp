// HMAC-SHA256 through OpenSSL's one-shot HMAC.
#include "platform/HmacSha256.h"
#include "platform/HexText.h"
#include "base/Verify.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace platform {

std::string HmacSha256::hex(std::string_view key, std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A null key pointer with length 0 is OpenSSL's "no key"; an empty key must still be a key.
    static constexpr unsigned char kEmpty = 0;
    const void* keyBytes = key.empty() ? static_cast<const void*>(&kEmpty) : key.data();
    const unsigned char* done = HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()),
        reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size);
    VERIFY(done != nullptr && size == 32, "SHA-256 is part of every OpenSSL build");
    return hexText(digest, size);
}

}  // namespace platform
