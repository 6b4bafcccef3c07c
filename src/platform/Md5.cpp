// MD5 through OpenSSL's digest interface.
#include "platform/Md5.h"
#include "platform/HexText.h"
#include "base/Verify.h"

#include <openssl/evp.h>

namespace platform {

std::string Md5::hex(std::string_view utf8)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const int ok = EVP_Digest(utf8.data(), utf8.size(), digest, &size, EVP_md5(), nullptr);
    VERIFY(ok == 1 && size == 16, "MD5 is part of every OpenSSL build");
    return hexText(digest, size);
}

}  // namespace platform
