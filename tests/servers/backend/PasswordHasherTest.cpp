// Password hashes: the accounts made before the hashing moved off libsodium must still log in, and what
// is made now must read as a hash of the current cost.
#include "backend/PasswordHasher.h"

#include <sodium.h>

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

constexpr HashCost cheap{1, 8 * 1024};

std::string libsodiumHash(std::string_view secret, HashCost cost)
{
    char encoded[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str_alg(encoded, secret.data(), secret.size(), cost.operations, cost.memoryBytes,
                  crypto_pwhash_ALG_ARGON2ID13),
        0);
    return encoded;
}

TEST(PasswordHasher, ChecksItsOwnHashesAndThoseLibsodiumMade)
{
    const PasswordHasher hasher(cheap);
    const auto own = hasher.hash("0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << *own;
    EXPECT_NE(*own, hasher.hash("0123456789abcdef0123456789abcdef")) << "each hash has its own salt";
    const std::string older = libsodiumHash("0123456789abcdef0123456789abcdef", cheap);
    for (const std::string& encoded : {*own, older}) {
        EXPECT_TRUE(hasher.verify(encoded, "0123456789abcdef0123456789abcdef")) << encoded;
        EXPECT_FALSE(hasher.verify(encoded, "0123456789abcdef0123456789abcdee")) << encoded;
        EXPECT_FALSE(hasher.verify(encoded, "")) << encoded;
        EXPECT_FALSE(hasher.needsRehash(encoded)) << encoded;
        EXPECT_TRUE(PasswordHasher({2, 8 * 1024}).needsRehash(encoded)) << encoded;
        EXPECT_TRUE(PasswordHasher({1, 16 * 1024}).needsRehash(encoded)) << encoded;
    }
    // libsodium reads what is made now, so nothing ties the stored hashes to one library.
    EXPECT_EQ(crypto_pwhash_str_verify(own->c_str(), "0123456789abcdef0123456789abcdef", 32), 0);
}

TEST(PasswordHasher, RefusesWhatIsNotAnArgon2idHash)
{
    const PasswordHasher hasher(cheap);
    const std::string good = *hasher.hash("secret");
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"plain text", "secret"},
        {"cut short", good.substr(0, good.size() - 5)},
        {"argon2i", libsodiumHash("secret", cheap).replace(0, 9, "$argon2i$")},
        {"far too long", good + std::string(200, 'A')},
    };
    for (const auto& [what, encoded] : cases) EXPECT_FALSE(hasher.verify(encoded, "secret")) << what;
}

}  // namespace
}  // namespace tessarion::backend
