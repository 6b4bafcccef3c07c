// Hidden characters in names: each kind refused wherever it stands, malformed UTF-8 refused, and the
// letters of our alphabets (with the accents and Cyrillic that sit near the refused ranges) let through.
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, HiddenCharactersAnywhereInANameAreFound)
{
    const char* const hidden[] = {
        "\u202A", "\u202B", "\u202C", "\u202D", "\u202E",  // embeddings and overrides
        "\u2066", "\u2067", "\u2068", "\u2069",            // isolates
        "\u200E", "\u200F", "\u061C",                      // marks
        "\u200B", "\u200C", "\u200D", "\u2060", "\u2061", "\u2062", "\u2063", "\u2064", "\uFEFF",
        "\u00AD", "\u180E", "\u0600", "\uFFF9", "\U000E0041", "\U0001D173",  // other Cf
        "\u034F", "\uFE0F", "\u3164", "\u115F",                              // blank marks beside them
        "\t", "\x7F", "\u0085",                                              // controls
    };
    for (const char* h : hidden) {
        for (const std::string& ime : {std::string(h) + "Sova", "So" + std::string(h) + "va", "Sova" + std::string(h)})
            EXPECT_TRUE(utf8::hasHiddenCharacter(ime)) << ime;
    }
}

TEST(Utf8, MalformedTextCountsAsHidden)
{
    const char* const malformed[] = {
        "Sova\x80",
        "\xC3",
        "So\xC3va",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xFF",
    };
    for (const char* m : malformed) EXPECT_TRUE(utf8::hasHiddenCharacter(m)) << m;
}

TEST(Utf8, OurLettersAndVisibleSymbolsPass)
{
    const char* const visible[] = {
        "",
        "Sova",
        "Ana 1",
        "Čavka_ž",
        "Straße",
        "Œuvre",
        "Ђура",
        "Љиљана",
        "ÿÀÞ",
        "a-b.c~d",
        "\u2010x",
        "\u2070",
        "\U0001F600",
    };
    for (const char* v : visible) EXPECT_FALSE(utf8::hasHiddenCharacter(v)) << v;
}

}  // namespace
