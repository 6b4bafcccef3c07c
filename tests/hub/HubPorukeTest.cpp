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

TEST(HubPoruke, TypedReadersTakeTheirOwnCodeAndLeaveTheAcknowledgementMarker)
{
    const auto start = HubPoruke::CitajStart("Start|b|KUĆA|PROZOR|VRATA|V-2.5");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->od, "b");
    EXPECT_EQ(start->rijeci[0], "KUĆA");
    EXPECT_EQ(start->rijeci[2], "VRATA");
    EXPECT_EQ(HubPoruke::CitajStart2("Start2|b|ABC|V-1")->slova, "ABC");
    const auto pog = HubPoruke::CitajPog("Pog|b|5|2|V-9.25");
    ASSERT_TRUE(pog);
    EXPECT_EQ(pog->od, "b");
    EXPECT_EQ(pog->poeni, 5);
    EXPECT_EQ(pog->rijec, 2);
    EXPECT_EQ(HubPoruke::CitajPogSve("PogSve|b|-3")->broj, -3) << "the range is the receiver's to judge";
    EXPECT_EQ(HubPoruke::CitajVrIst("VrIst|b|2|V-1")->broj, 2);
    EXPECT_EQ(HubPoruke::CitajIzl("Izl|b|T")->razlog, "T");
    EXPECT_EQ(HubPoruke::CitajIzl("Izl|b")->razlog, "");
    const auto ime = HubPoruke::CitajIme("Ime|b|Ana|12|x7");
    ASSERT_TRUE(ime);
    EXPECT_EQ(ime->ime, "Ana");
    EXPECT_EQ(ime->level, "12");
    EXPECT_EQ(ime->slika, 0) << "a picture that is not a number is the empty one";
    EXPECT_EQ(HubPoruke::CitajIme("Ime|b|Ana|12|7")->slika, 7);
    const auto par = HubPoruke::CitajMPo("MPo|a|b|r9|17|ff");
    ASSERT_TRUE(par);
    EXPECT_EQ(par->idA, "a");
    EXPECT_EQ(par->idB, "b");
    EXPECT_EQ(par->soba, "r9");
    EXPECT_EQ(par->karta, "r9|a|b|17|ff");
    EXPECT_EQ(HubPoruke::SobaKarte(par->karta), "r9");
    const auto br = HubPoruke::CitajBr("Br|m1|7|Pog|b|5|2");
    ASSERT_TRUE(br);
    EXPECT_EQ(br->oznaka, "m1");
    EXPECT_EQ(br->broj, 7);
    EXPECT_EQ(br->poruka, "Pog|b|5|2") << "the numbered payload whole, separators and all";
    EXPECT_EQ(HubPoruke::Posiljalac("Tu|b"), "b");
    EXPECT_EQ(HubPoruke::Posiljalac("Tu"), std::nullopt);
}

TEST(HubPoruke, TypedReadersGiveNothingForAnotherCodeAMissingFieldOrAWordForANumber)
{
    // None of these is whole for any reader: a field short, a word for a number, a code that only begins
    // like one.
    const char* pogresni[] = {"Start|b|KUĆA|PROZOR", "Starts|b|A|B|C", "Start2", "Pog|b|5", "Pog|b|5|x",
        "Pog|b||2", "Pogs|b|5|2", "PogSve|b", "PogSve|b|5s", "VrIst|b|", "VrIst|b| 2", "Izl", "Ime|b|Ana|12",
        "MPo|a|b|r9|17", "MPo|a|b|r9|17|ff|x", "Start3|b|1|x", "Start6|b|1|2", "Br|m1|x|Tu|b", "Br|m1|7", "", "|"};
    for (const char* p : pogresni) {
        EXPECT_FALSE(HubPoruke::CitajStart(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajStart2(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajPut(p, 2)) << p;
        EXPECT_FALSE(HubPoruke::CitajPog(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajPogSve(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajVrIst(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajIzl(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajIme(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajMPo(p)) << p;
        EXPECT_FALSE(HubPoruke::CitajBr(p)) << p;
    }
}

TEST(HubPoruke, APathIsReadForTheLengthOfItsWord)
{
    const std::string put = HubPoruke::Put(HubPoruke::Start4, "a", {7, 12, 13, 8});
    EXPECT_EQ(put, "Start4|a|7|12|13|8");
    EXPECT_EQ(HubPoruke::RijecPuta(put), 2);
    EXPECT_EQ(HubPoruke::RijecPuta("Start3|a"), 1);
    EXPECT_EQ(HubPoruke::RijecPuta("Start5|a"), 3);
    EXPECT_EQ(HubPoruke::RijecPuta("Start2|a"), std::nullopt);
    EXPECT_EQ(HubPoruke::CitajPut(put + "|V-3", 4), (std::vector<int>{7, 12, 13, 8}));
    EXPECT_EQ(HubPoruke::CitajPut(put, 3), (std::vector<int>{7, 12, 13})) << "fields after the word's are not read";
    EXPECT_EQ(HubPoruke::CitajPut(put, 5), std::nullopt) << "a tile short";
    EXPECT_EQ(HubPoruke::CitajPut("Start4|a|7|x|13|8", 4), std::nullopt);
    EXPECT_EQ(HubPoruke::CitajPut("Pog|a|7|12|13|8", 4), std::nullopt);
}
