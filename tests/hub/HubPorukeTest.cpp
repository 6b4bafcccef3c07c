// The message catalogue's builders and field readers.
#include "hub/HubPoruke.h"

#include <gtest/gtest.h>

TEST(HubPoruke, BuildsChannelTextsAndPayloads)
{
    struct Case {
        std::string built;
        std::string expected;
    };
    const Case cases[] = {
        {HubPoruke::KanalPrisustva("p1", "EN"), "Tessarion|p1|EN"},
        {HubPoruke::KanalPretrage(1, "HR", "p1", 7), "IS_CMatchHR|p1|7"},
        {HubPoruke::KanalPretrage(2, "HR", "p1", 7), "IS_FMatchHR|p1|7"},
        {HubPoruke::KanalPrijatelja("inv", "guest", "guest", 3), "IS_PMatchinvguest|guest|3"},
        {HubPoruke::KanalMeca("0a1b", "p1"), "ISMP0a1b|p1"},
        {HubPoruke::KanalMeca("0a1b", "p1", "0a1b|p1|p2|17|ff"), "ISMP0a1b|p1|0a1b|p1|p2|17|ff"},
        {HubPoruke::ZahtjevUlaz("p1|17|ff"), "Ulaz|p1|17|ff"},
        {HubPoruke::ZahtjevBI("SR"), "BISR"},
        {HubPoruke::ZahtjevMO("p1", 4, 30), "MO|p1|4|30"},
        {HubPoruke::OdgovorBI(12, 2, 5), "BI|12|2|5"},
        {HubPoruke::OdgovorPR({"a", "gst_b"}), "PR|a#gst_b#"},
        {HubPoruke::OdgovorPR({}), "PR|"},
        {HubPoruke::OdgovorMPo("a", "b", "r", "17", "ff"), "MPo|a|b|r|17|ff"},
        {HubPoruke::Potvrda("Pog|a|3|1|V-2.5"), "JPr|Pog|a|3|1|V-2.5"},
        {HubPoruke::SpojiBroj(HubPoruke::VrIst, "a", 2), "VrIst|a|2"},
        {HubPoruke::OkvirPretplate("ab|cd|ef"), "__SUB__ab|cd|ef__ENDSUB__"},
        {HubPoruke::OkvirPoruke("OV"), "__J2P__OV__J3K__"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST(HubPoruke, AMatchTicketIsThePairingsFieldsInTheTicketsOrder)
{
    EXPECT_EQ(HubPoruke::KartaMeca("MPo|a|b|r9|1700000000|ff00"), "r9|a|b|1700000000|ff00");
    // The pairing of an older hub, a field too many, an empty field, another code: no ticket.
    for (const char* p : {"MPo|a|b|r9", "MPo|a|b|r9|1|ff|x", "MPo|a|b||1|ff", "MPo|a|b|r9|1|", "MO|a|b|r9|1|ff", ""})
        EXPECT_EQ(HubPoruke::KartaMeca(p), std::nullopt) << p;
    EXPECT_TRUE(HubPoruke::JeGost("gst_Sova12.5"));
    EXPECT_FALSE(HubPoruke::JeGost("Sova"));
    EXPECT_FALSE(HubPoruke::JeGost("gst"));
}

TEST(HubPoruke, ReadsFieldsByPositionWithoutCountingThem)
{
    const std::string_view p = "Start3|id|7||-2|x1";
    EXPECT_EQ(HubPoruke::Kod(p), "Start3");
    EXPECT_EQ(HubPoruke::Polje(p, 1), "id");
    EXPECT_EQ(HubPoruke::Polje(p, 3), "");
    EXPECT_EQ(HubPoruke::Polje(p, 6), std::nullopt);
    EXPECT_EQ(HubPoruke::PoljeBroj(p, 2), 7);
    EXPECT_EQ(HubPoruke::PoljeBroj(p, 4), -2);
    EXPECT_EQ(HubPoruke::PoljeBroj(p, 3), std::nullopt);
    EXPECT_EQ(HubPoruke::PoljeBroj(p, 5), std::nullopt);
    EXPECT_EQ(HubPoruke::PoljeBroj(p, 9), std::nullopt);
    EXPECT_EQ(HubPoruke::Polja("a||b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(HubPoruke::Polja(""), (std::vector<std::string>{""}));
    EXPECT_EQ(HubPoruke::OdPolja(p, 4), "-2|x1");
    EXPECT_EQ(HubPoruke::OdPolja(p, 6), std::nullopt);
    EXPECT_EQ(HubPoruke::OdPolja("Ulaz|", 1), "");
    EXPECT_EQ(HubPoruke::KartaMeca("MPo|a|b|r|17|ff"), "r|a|b|17|ff") << "room first, as the ticket reads";
    for (const char* notAPairing : {"MPo|a|b|r", "MPo|a|b|r|17|ff|x", "Tu|a|b|r|17|ff"})
        EXPECT_EQ(HubPoruke::KartaMeca(notAPairing), std::nullopt) << notAPairing;
    EXPECT_EQ(HubPoruke::ImeKanala("ISMPab|me"), "ISMPab");
    EXPECT_EQ(HubPoruke::ImeKanala("Tessarion"), "Tessarion");
    EXPECT_TRUE(HubPoruke::SaPotvrdom("Pocni|a|V-1.5"));
    EXPECT_FALSE(HubPoruke::SaPotvrdom("Pocni|a|XV-1"));
    EXPECT_TRUE(HubPoruke::ImaOznakuOkvira("Ana__ENDSUB__"));
    EXPECT_FALSE(HubPoruke::ImaOznakuOkvira("Ana_J2P_"));
}
