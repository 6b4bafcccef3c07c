// Query-string parsing, text checks and period starts of the backend.
#include "backend/Period.h"
#include "backend/QueryString.h"
#include "backend/Signature.h"
#include "backend/Text.h"

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

// Checks the functions that turn raw request text into values: query pairs, account names, decimal
// numbers, signatures and period starts. The tests share no state and mostly pair a value just
// inside a limit with one just outside it. Where several inputs must be refused, a table drives
// one loop and the failing entry is printed.
TEST(QueryString, DecodesPairsInOrder)
{
    const auto query = QueryString::parse("ID=Slon&p=%C4%8Daj+x&h=ab%2Bc");
    ASSERT_TRUE(query);
    ASSERT_EQ(query->pairs().size(), 3u);
    EXPECT_EQ(query->get("ID"), "Slon");
    // %C4%8D becomes one two-byte letter and the bare plus a space. The literal is split because
    // the a after \x8D is a hex digit and would be read as part of the escape.
    EXPECT_EQ(query->get("p"), "\xC4\x8D"
                               "aj x");
    // An escaped plus stays a plus, so turning plus into space must not happen after the escapes
    // are decoded.
    EXPECT_EQ(query->get("h"), "ab+c");
    EXPECT_FALSE(query->get("missing"));
    // Empty text is a valid query without pairs, while an empty pair between two ampersands is
    // refused below.
    EXPECT_EQ(QueryString::parse("")->pairs().size(), 0u);
    EXPECT_EQ(QueryString::parse("a=")->get("a"), "");
}

TEST(QueryString, RefusesWhatItCannotReadExactly)
{
    const std::string longest(QueryString::maxValueBytes, 'x');
    EXPECT_TRUE(QueryString::parse("a=" + longest));
    std::string many;
    // The loop includes maxPairs itself, so it makes one pair too many. The keys differ and the
    // last ampersand is removed, so neither a repeated key nor an empty pair can be the reason for
    // the refusal.
    for (int i = 0; i <= static_cast<int>(QueryString::maxPairs); ++i) many += "k" + std::to_string(i) + "=1&";
    many.pop_back();
    const std::pair<const char*, std::string> cases[] = {
        {"broken escape at the end", "a=%4"},
        {"escape with a non-hex digit", "a=%G1"},
        {"lone percent", "a=%"},
        {"pair without '='", "a=1&b"},
        {"empty key", "=1"},
        {"empty pair", "a=1&&b=2"},
        {"repeated key", "a=1&a=2"},
        {"encoded NUL", "a=x%00y"},
        {"encoded line feed", "a=x%0Ay"},
        {"C1 control", "a=%C2%85"},
        {"invalid UTF-8", "a=%C3%28"},
        {"overlong UTF-8", "a=%C0%AF"},
        {"UTF-16 surrogate", "a=%ED%A0%80"},
        {"over-long value", "a=" + longest + "x"},
        {"too many pairs", many},
    };
    for (const auto& [what, text] : cases) EXPECT_FALSE(QueryString::parse(text)) << what;
}

TEST(Text, AccountNames)
{
    // Length is counted in characters, not bytes: the name of two-byte letters takes more than
    // twelve bytes and passes, while thirteen ASCII letters fail.
    const std::pair<std::string, bool> cases[] = {
        {"Slon", true},
        {"abc", true},
        {"ab", false},
        {"abcdefghijkl", true},
        {"abcdefghijklm", false},
        {"\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D", true},
        {"a b", true},
        {"x' OR 1=1", true},
        {"ab|c", false},
        {"ab#c", false},
        {"a__J2P__", false},
        {"__SUB__x", false},
        {"tab\there", false},
        {"\xFF\xFE\xFD", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(isValidAccountName(name), valid) << name;
}

TEST(Text, DecimalNumbers)
{
    // A leading zero does not mean octal, which would give 224 here.
    EXPECT_EQ(parseDecimal("0340"), 340);
    EXPECT_EQ(parseDecimal("00"), 0);
    EXPECT_EQ(parseDecimal("-12"), -12);
    EXPECT_EQ(parseDecimal("999999999999999999"), 999999999999999999);
    // The number of digits is limited too: eighteen nines pass above, but this nineteen-digit
    // number is refused although it would fit in 64 bits.
    for (const char* bad : {"", "-", "1.5", "1e3", " 1", "+1", "0x10", "1234567890123456789", "12a"}) {
        EXPECT_FALSE(parseDecimal(bad)) << bad;
    }
}

TEST(Signature, IsMd5OfTheTextAndKeyInLowerCaseHex)
{
    // RFC 1321 test vectors.
    EXPECT_EQ(Signature::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Signature::md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // Text "message " and key "digest" join to the vector above, which shows that the key follows
    // the text with nothing between them.
    const Signature signature("digest");
    EXPECT_EQ(signature.sign("message "), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_TRUE(signature.matches("message ", "f96b697d7cb7938d525a2f31aaf161d0"));
    for (const char* wrong : {"F96B697D7CB7938D525A2F31AAF161D0", "f96b697d7cb7938d525a2f31aaf161d1",
             "f96b697d7cb7938d525a2f31aaf161d", "f96b697d7cb7938d525a2f31aaf161d00", ""}) {
        EXPECT_FALSE(signature.matches("message ", wrong)) << wrong;
    }
}

TEST(Period, StartsInUtc)
{
    // 2026-12-23 (a Wednesday) 14:30:15 UTC.
    const std::int64_t now = 1798036215;
    EXPECT_EQ(periodStart(Period::Day, now), 1797984000);    // 2026-12-23 00:00
    EXPECT_EQ(periodStart(Period::Week, now), 1797811200);   // Monday 2026-12-21 00:00
    EXPECT_EQ(periodStart(Period::Month, now), 1796083200);  // 2026-12-01 00:00
    EXPECT_EQ(periodStart(Period::AllTime, now), 0);
    // A Monday starts its own week; the first of a month its own month.
    EXPECT_EQ(periodStart(Period::Week, 1797811200), 1797811200);
    EXPECT_EQ(periodStart(Period::Month, 1796083200), 1796083200);
    EXPECT_EQ(periodStart(Period::Day, 1796083199), 1795996800);  // last second of November
}

TEST(Period, EachLetterNamesItsOwnPeriod)
{
    EXPECT_EQ(periodFromLetter("d"), Period::Day);
    EXPECT_EQ(periodFromLetter("s"), Period::Week);
    EXPECT_EQ(periodFromLetter("m"), Period::Month);
    EXPECT_EQ(periodFromLetter("u"), Period::AllTime);
    for (const char* other : {"", "D", "w", "a", "dd", "u "})
        EXPECT_FALSE(periodFromLetter(other)) << '"' << other << '"';
}

}  // namespace
}  // namespace tessarion::backend
