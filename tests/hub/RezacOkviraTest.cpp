// The hub client's receive cutter: frames split over reads, the 30-frame limit, acknowledgements and
// de-duplication of acknowledged payloads.
#include "hub/RezacOkvira.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string okvir(std::string_view poruka)
{
    return "__J2P__" + std::string(poruka) + "__J3K__";
}

// The state one client keeps between calls.
struct Klijent {
    std::string receiveMsg;
    std::string igracID = "me";
    std::vector<std::string> primljeneUnikatne;
    std::vector<std::string> poruke;
    std::vector<std::string> potvrdjene;
    std::vector<std::string> zaPotvrdu;
    RezacOkvira::Brojevi brojevi;

    // One receive call with these bytes appended first.
    void primi(std::string_view bajtovi)
    {
        receiveMsg += bajtovi;
        RezacOkvira::Ishod ishod = RezacOkvira::Izrezi(receiveMsg, igracID, primljeneUnikatne, poruke, brojevi);
        potvrdjene.insert(potvrdjene.end(), ishod.potvrdjene.begin(), ishod.potvrdjene.end());
        zaPotvrdu.insert(zaPotvrdu.end(), ishod.zaPotvrdu.begin(), ishod.zaPotvrdu.end());
    }
};

using Lista = std::vector<std::string>;

}  // namespace

TEST(RezacOkvira, DeliversAcknowledgesAndDeduplicatesByTheRules)
{
    struct Slucaj {
        const char* ime;
        std::vector<std::string> citanja;  // one receive call each
        Lista poruke;
        Lista zaPotvrdu;
        Lista potvrdjene;
        std::string ostatak;
    };
    const Slucaj slucajevi[] = {
        {"a frame split over two reads is cut once its end marker is in",
            {"__J2P__Tu|op", "p__J3", "K__"}, {"Tu|opp"}, {}, {}, ""},
        {"an unacknowledged payload is delivered every time",
            {okvir("Tu|opp") + okvir("Tu|opp")}, {"Tu|opp", "Tu|opp"}, {}, {}, ""},
        {"an acknowledged payload twice: delivered and acknowledged once",
            {okvir("Pog|opp|5|1|V-3.5"), okvir("Pog|opp|5|1|V-3.5")},
            {"Pog|opp|5|1|V-3.5"}, {"JPr|Pog|opp|5|1|V-3.5"}, {}, ""},
        {"an own acknowledged payload is delivered, not acknowledged",
            {okvir("Pog|me|5|1|V-3.5")}, {"Pog|me|5|1|V-3.5"}, {}, {}, ""},
        {"an acknowledgement is never delivered",
            {okvir("JPr|Pog|me|5|1|V-3.5") + okvir("JPr|")}, {}, {}, {"Pog|me|5|1|V-3.5", ""}, ""},
        {"text before a start marker goes with its frame; an incomplete frame waits",
            {"junk" + okvir("Tu|a") + "__J2P__Tu|b"}, {"Tu|a"}, {}, {}, "__J2P__Tu|b"},
        {"a stale tail before the first start marker is dropped",
            {"p|5__J3K__" + okvir("Tu|a")}, {"Tu|a"}, {}, {}, ""},
        {"a character split between two reads stays whole",
            {"__J2P__Ime|opp|\xC4", "\x8C"
                                    "edomir__J3K__"},
            {"Ime|opp|\xC4\x8C"
             "edomir"},
            {}, {}, ""},
        {"numbered room payloads count as their payloads; a number seen again is dropped",
            {okvir("Br|m1|1|Tu|opp") + okvir("Br|m1|2|Pog|opp|5|1|V-3.5"), okvir("Br|m1|2|Pog|opp|5|1|V-3.5") + okvir("Br|m1|1|Tu|opp") + okvir("Br|m1|3|JPr|Pocni|me|V-1") + okvir("Br|m1|4|Tu|opp")},
            {"Tu|opp", "Pog|opp|5|1|V-3.5", "Tu|opp"}, {"JPr|Pog|opp|5|1|V-3.5"}, {"Pocni|me|V-1"}, ""},
        {"another mark's numbers start afresh; malformed numbered frames are dropped",
            {okvir("Br|m1|9|Tu|opp") + okvir("Br|m2|1|Tu|opp") + okvir("Br|m2|x|Tu|opp") + okvir("Br|m2|5")},
            {"Tu|opp", "Tu|opp"}, {}, {}, ""},
        {"invalid UTF-8 becomes the replacement character",
            {okvir("Ime|opp|\xFFx")}, {"Ime|opp|\xEF\xBF\xBDx"}, {}, {}, ""},
    };
    for (const Slucaj& s : slucajevi) {
        Klijent k;
        for (const std::string& citanje : s.citanja)
            k.primi(citanje);
        EXPECT_EQ(k.poruke, s.poruke) << s.ime;
        EXPECT_EQ(k.zaPotvrdu, s.zaPotvrdu) << s.ime;
        EXPECT_EQ(k.potvrdjene, s.potvrdjene) << s.ime;
        EXPECT_EQ(k.receiveMsg, s.ostatak) << s.ime;
    }
}

TEST(RezacOkvira, CutsThirtyFramesPerCallAndTheRestNextTimeWithoutNewBytes)
{
    Klijent k;
    std::string bajtovi;
    // One frame more than the limit of 30, numbered so that the last payload shows where the cut
    // stopped.
    for (int i = 1; i <= 31; ++i)
        bajtovi += okvir("Tu|" + std::to_string(i));
    k.primi(bajtovi);
    ASSERT_EQ(k.poruke.size(), 30u);
    EXPECT_EQ(k.poruke.back(), "Tu|30");
    // No bytes are added, so frame 31 can only come from the buffer. A caller therefore has to run
    // the cutter even when a read brought nothing.
    k.primi("");
    ASSERT_EQ(k.poruke.size(), 31u);
    EXPECT_EQ(k.poruke.back(), "Tu|31");
    EXPECT_TRUE(k.receiveMsg.empty());
}

TEST(RezacOkvira, ReceivedListSurvivesAcrossCallsUntilCleared)
{
    Klijent k;
    k.primi(okvir("Pocni|opp|V-1"));
    k.primljeneUnikatne.clear();  // BrisiPoruke with unikatne
    // With the received list still filled, this copy would be neither delivered nor acknowledged.
    // After clearing it counts as new, so both totals reach two.
    k.primi(okvir("Pocni|opp|V-1"));
    EXPECT_EQ(k.poruke, (Lista{"Pocni|opp|V-1", "Pocni|opp|V-1"}));
    EXPECT_EQ(k.zaPotvrdu.size(), 2u);
}
