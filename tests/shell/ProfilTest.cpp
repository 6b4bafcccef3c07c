// The profile's parsers: player names cleaned of what could break a query or a hub message, and the
// login answer read as eight whole numbers.
#include "shell/Profil.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

TEST(ProvjeriIme, CleansEverythingThatCouldBreakAQueryOrAHubMessage)
{
    const std::pair<const char*, const char*> slucajevi[] = {
        {"Ana Marija", "Ana_Marija"},
        {"ko?", "ko_"},
        {"a&b", "a_b"},
        {"x-y", "x_y"},
        {"#1#", "1"},
        {"a|b", "ab"},
        {"ja__J2P__ti", "jati"},
        {"__J3K__x", "x"},
        {"__SUB__Slon__ENDSUB__", "Slon"},
        {"__J2P____J3K____SUB____ENDSUB__", ""},
        {"__SU__SUB__B__", ""},
        {"__J2#P__", ""},
        {"Đurđa", "Đurđa"},
    };
    for (const auto& [ime, ocekivano] : slucajevi)
        EXPECT_EQ(Profil::ProvjeriIme(ime), ocekivano) << ime;
}

TEST(CitajPodatke, OnlyEightWholeNumbersAreALogin)
{
    const auto podaci = Profil::CitajPodatke("12|1|0|3|2|4|350|7");
    ASSERT_TRUE(podaci);
    EXPECT_EQ(*podaci, (std::array<int, 8>{12, 1, 0, 3, 2, 4, 350, 7}));
    for (const char* los : {"", "NEMA", "Greska", "12|1|0|3|2|4|350", "12|1|0|3|2|4|350|7|9", "12|1|0|3|2|4|350|x",
             "12|1|0|3|2|4|350|", "12||0|3|2|4|350|7", " 12|1|0|3|2|4|350|7", "12|1|0|3|2|4|350|7\n",
             "99999999999|1|0|3|2|4|350|7"})
        EXPECT_FALSE(Profil::CitajPodatke(los)) << los;
}

}  // namespace
