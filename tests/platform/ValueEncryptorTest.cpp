// Value encryptor: round trips, and texts it did not produce are reported instead of decrypted.
#include "platform/ValueEncryptor.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace platform {
namespace {

// Checks that an encryptor reads back what it wrote, and that damaged or foreign texts give no
// value from the try calls and an empty string or 0 from the plain ones. Both keys are built
// before the tests run by dereferencing the optional from keyFromHex, so each string must stay 64
// valid hex digits. They differ in the last digit alone, so the other-key case covers a key that
// is almost right.
const ValueEncryptor::Key kKeyA = *ValueEncryptor::keyFromHex(std::string(64, 'a'));
const ValueEncryptor::Key kKeyB = *ValueEncryptor::keyFromHex(std::string(63, 'a') + "b");

TEST(ValueEncryptor, IntegersRoundTrip)
{
    const ValueEncryptor e(kKeyA);
    for (const int value : {0, 1, -1, 42, 340, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        const std::string text = e.EncryptInt(value);
        EXPECT_EQ(e.DecryptInt(text), value);
        EXPECT_EQ(e.tryDecryptInt(text), value);
    }
}

TEST(ValueEncryptor, StringsRoundTrip)
{
    const ValueEncryptor e(kKeyA);
    for (const std::string& value :
        std::vector<std::string>{"", "http://127.0.0.1:7180/", "Čačak Ђурђевак straße", std::string(1000, 'z')}) {
        EXPECT_EQ(e.DecryptString(e.EncryptString(value)), value);
    }
}

TEST(ValueEncryptor, OutputIsBase64AndFreshEachTime)
{
    const ValueEncryptor e(kKeyA);
    const std::string first = e.EncryptInt(7);
    EXPECT_NE(first, e.EncryptInt(7));  // a new nonce every time
    EXPECT_EQ(first.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
}

TEST(ValueEncryptor, TextsItDidNotProduceAreReported)
{
    const ValueEncryptor e(kKeyA);
    const std::string good = e.EncryptString("secret");
    std::string flipped = good;
    // The new letter depends on the old one, so the text always changes; a fixed 'A' would leave
    // it intact whenever the encryption had put an 'A' there.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    const struct {
        // The cases fail at different depths: dropping one character breaks the Base64 length,
        // while the cut at 24 is still whole groups of four.
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not Base64", "this is not base64!"},
        {"bad length", good.substr(0, good.size() - 1)},
        {"too short for nonce and tag", "AAAA"},
        {"truncated", good.substr(0, 24)},
        {"one character altered", flipped},
        {"another key", ValueEncryptor(kKeyB).EncryptString("secret")},
        {"padding in the middle", "AA==AAAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(e.tryDecryptString(c.text).has_value());
        EXPECT_FALSE(e.tryDecryptInt(c.text).has_value());
        EXPECT_EQ(e.DecryptString(c.text), "");
        EXPECT_EQ(e.DecryptInt(c.text), 0);
    }
}

TEST(ValueEncryptor, IntegerDecryptOfNonNumberIsReported)
{
    const ValueEncryptor e(kKeyA);
    // These encrypt and decrypt well as strings, so the number parsing must refuse them:
    // 99999999999 exceeds INT_MAX, and neither a leading space nor trailing letters are tolerated.
    for (const char* text : {"", "12x", "abc", "99999999999", " 5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(e.tryDecryptInt(e.EncryptString(text)).has_value());
    }
}

TEST(ValueEncryptor, KeyFromHex)
{
    EXPECT_TRUE(ValueEncryptor::keyFromHex("  " + std::string(64, 'F') + "\n").has_value());
    EXPECT_EQ((*ValueEncryptor::keyFromHex("0f" + std::string(62, '0')))[0], 0x0f);
    for (const std::string& bad :
        std::vector<std::string>{std::string(63, 'a'), std::string(65, 'a'), std::string(62, 'a') + "zz", ""}) {
        EXPECT_FALSE(ValueEncryptor::keyFromHex(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace platform
