// MD5: the RFC 1321 test suite and a UTF-8 text.
#include "platform/Md5.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Md5, Rfc1321TestSuiteAndUtf8)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"},
        // č and ß are two bytes each in UTF-8; the digest is over those bytes.
        {"čaša Straße", "fa6daa8fb352bca20742ba0bad0c9c4f"},
    };
    for (const auto& c : cases) EXPECT_EQ(Md5::hex(c.text), c.digest) << c.text;
}

}  // namespace
}  // namespace platform
