// MD5 through OpenSSL's digest interface.
#include "platform/Md5.h"
#include "base/Verify.h"

#include <openssl/evp.h>

namespace platform {

std::string Md5::hex(std::string_view utf8)
{
    // Sized for the largest digest OpenSSL offers; `size` receives the real length, 16 bytes for
    // MD5.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const int ok = EVP_Digest(utf8.data(), utf8.size(), digest, &size, EVP_md5(), nullptr);
    VERIFY(ok == 1 && size == 16, "MD5 is part of every OpenSSL build");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(2 * size, '0');
    for (unsigned int i = 0; i < size; ++i) {
        // High four bits first, so byte 0xa7 becomes "a7"; two digits per byte give 32 characters.
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace platform
