// Account names that look alike share one key; names with code points that show nothing are refused.
#include "backend/NameKey.h"

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

TEST(NameKey, NamesThatDifferOnlyInCaseCompositionOrInvisiblesShareAKey)
{
    const std::pair<std::string, std::string> same[] = {
        {"Vesna", "VESNA"},
        {"\xC4\x86"
         "evap",
            "C\xCC\x81"
            "evap"},  // precomposed and decomposed Ć
        {"\xC4\x86"
         "EVAP",
            "c\xCC\x81"
            "evap"},  // and in either case
        {"Stra\xC3\x9F"
         "e",
            "STRASSE"},  // full case folding: ß is "ss"
        {"\xCE\xA3"
         "\xCE\xBF\xCF\x86",
            "\xCF\x83\xCE\xBF\xCF\x86"},  // Σοφ, σοφ
        {"\xD0\x96"
         "ena",
            "\xD0\xB6"
            "ENA"},                                // Cyrillic Ж and ж
        {"Vic\xE2\x80\x8Bxxx", "Vicxxx"},          // an older name with a zero-width space
        {"\xE2\x80\xAEVic\xC2\xADxxx", "VICXXX"},  // or a bidirectional override and a soft hyphen
    };
    for (const auto& [a, b] : same) {
        ASSERT_TRUE(nameKey(a)) << a;
        EXPECT_EQ(nameKey(a), nameKey(b)) << a << " / " << b;
    }
    // Different letters stay different, look-alike scripts included (only case and composition fold).
    EXPECT_NE(nameKey("Vesna"), nameKey("Vesma"));
    EXPECT_NE(nameKey("Ana"), nameKey("\xD0\x90na"));  // Latin A and Cyrillic А
    EXPECT_EQ(nameKey("Vesna"), "vesna");
    EXPECT_FALSE(nameKey("ab\xFF"));
}

TEST(NameKey, InvisibleCodePointsMakeANameUnacceptable)
{
    const std::pair<const char*, std::string> hidden[] = {
        {"zero-width space", "Vic\xE2\x80\x8Bxxx"},
        {"zero-width joiner", "Vic\xE2\x80\x8Dxxx"},
        {"left-to-right mark", "Vic\xE2\x80\x8Exxx"},
        {"right-to-left override", "\xE2\x80\xAEVicxxx"},
        {"left-to-right isolate", "Vic\xE2\x81\xA6xxx"},
        {"pop directional isolate", "Vic\xE2\x81\xA9xxx"},
        {"arabic letter mark", "Vic\xD8\x9Cxxx"},
        {"soft hyphen", "Vic\xC2\xADxxx"},
        {"mongolian vowel separator", "Vic\xE1\xA0\x8Exxx"},
        {"word joiner", "Vic\xE2\x81\xA0xxx"},
        {"invisible plus", "Vic\xE2\x81\xA4xxx"},
        {"byte order mark", "\xEF\xBB\xBFVicxxx"},
        {"combining grapheme joiner", "Vic\xCD\x8Fxxx"},
        {"hangul filler", "Vic\xE3\x85\xA4xxx"},
        {"variation selector", "Vic\xEF\xB8\x8Fxxx"},
        {"private use", "Vic\xEE\x80\x80xxx"},
        {"supplementary private use", "Vic\xF3\xB0\x80\x80xxx"},
        {"unassigned", "Vic\xF0\xB2\x8E\xB0xxx"},  // U+323B0, unassigned
        {"noncharacter", "Vic\xEF\xBF\xBExxx"},
    };
    for (const auto& [what, name] : hidden) EXPECT_FALSE(isVisibleName(name)) << what;
    for (const std::string name : {"Vicxxx", "\xC4\x8C"
                                             "avka m",
             "C\xCC\x81"
             "evap",
             "\xD0\x96"
             "ena",
             "x'OR'1'='1",
             "\xE5\xB0\x8F\xE7\x8C\xAB"}) {
        EXPECT_TRUE(isVisibleName(name)) << name;
    }
}

}  // namespace
}  // namespace tessarion::backend
