// HMAC-SHA256: RFC 4231 vectors (a short key, a key longer than the block), an empty key, and the shape the
// session requests use (a 64-digit text key over a query).
#include "platform/HmacSha256.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(HmacSha256, KnownVectors)
{
    const struct {
        std::string key;
        std::string text;
        const char* mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
        {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "addDataNovi.php?ID=%C4%8Caba&c=5&t=0123&n=1",
            "ab6e2a0a48f828f819d173d035cb762b367edda564de01355cddd6c7f1ad0cf2"},
    };
    for (const auto& c : cases) EXPECT_EQ(HmacSha256::hex(c.key, c.text), c.mac) << c.text;
}

}  // namespace
}  // namespace platform
