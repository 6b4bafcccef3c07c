// The one number reader: whole text or nothing, at the edges of each type.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/ParseNumber.h"

namespace base {
namespace {

TEST(ParseNumberTest, TheWholeTextIsTheNumberOrThereIsNone)
{
    const struct {
        const char* text;
        std::optional<int> number;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"12x", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNumber<int>(c.text), c.number) << '"' << c.text << '"';
}

TEST(ParseNumberTest, EachTypeKeepsItsOwnRangeAndSign)
{
    EXPECT_EQ(parseNumber<std::uint8_t>("255"), 255);
    EXPECT_EQ(parseNumber<std::uint8_t>("256"), std::nullopt);
    EXPECT_EQ(parseNumber<std::size_t>("-1"), std::nullopt) << "no sign for an unsigned type";
    EXPECT_EQ(parseNumber<std::int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseNumber<std::int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parseNumber<std::uint64_t>("18446744073709551616"), std::nullopt);
}

TEST(ParseNumberTest, ARadixReadsItsDigitsOnly)
{
    EXPECT_EQ(parseNumber<std::uint8_t>("ff", 16), 0xff);
    EXPECT_EQ(parseNumber<std::uint8_t>("A0", 16), 0xa0);
    EXPECT_EQ(parseNumber<std::uint8_t>("fg", 16), std::nullopt);
    EXPECT_EQ(parseNumber<std::uint8_t>("100", 16), std::nullopt);
}

TEST(ParseNumberTest, AViewIntoALongerTextReadsOnlyItsOwnCharacters)
{
    const std::string line = "12|34";
    EXPECT_EQ(parseNumber<int>(std::string_view(line).substr(0, 2)), 12);
    EXPECT_EQ(parseNumber<int>(std::string_view(line).substr(0, 3)), std::nullopt);
}

}  // namespace
}  // namespace base
