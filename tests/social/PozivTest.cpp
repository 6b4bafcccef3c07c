// Game invitations and friend-request notices on the main menu and on the single-player screen, sent by
// other players' presence connections through the real hub.
#include "DrustvoFixture.h"

#include "hub/PozivZaIgruZapis.h"
#include "platform/Picture.h"

#include <algorithm>

namespace drustvo {
namespace {

class PozivTest : public DrustvoEkran {
protected:
    void SetUp() override
    {
        DrustvoEkran::SetUp();
        ASSERT_TRUE(Nalog("Medo", 4));
        ASSERT_TRUE(Nalog("Sova", 3));
        ASSERT_TRUE(Nalog("Lisica", 12));
        sova = &Online("Sova");
        lisica = &Online("Lisica");
        Ucitaj();
        Prijava("Medo");
    }
    // The picture avatar n has in the avatar set.
    std::string Avatar(int n) { return d.element("Avatari").children()[n]->get<platform::Picture>()->image(); }
    std::string Slika(std::string_view ime) { return d.element(ime).get<platform::Picture>()->image(); }

    hubtest::HubTestClient* sova = nullptr;
    hubtest::HubTestClient* lisica = nullptr;
};

TEST_F(PozivTest, MenuPopUpForTheOwnIdOnlyWithdrawnOnlyByItsInviterDeclinedToTheLatest)
{
    sova->publish("GmZ|Sova|Vuk|Sova|1|3");
    d.stepSeconds(0.5);
    EXPECT_FALSE(aktivan("pozivZaIgru")) << "an invitation to someone else";
    EXPECT_TRUE(stanje().drustvo.pozivZaIgru.empty());

    sova->publish("GmZ|Sova|Medo|<color=red>Sova|1|3");
    ASSERT_TRUE(Cekaj([&] { return aktivan("pozivZaIgru"); }));
    EXPECT_EQ(d.labelText("pozivIme"), "<color=red>Sova") << "names are shown as text";
    EXPECT_EQ(Slika("pozivZaIgru/pozivSlika"), Avatar(3));
    EXPECT_EQ(stanje().mec.tipIgre, 1);
    EXPECT_EQ(d.labelText("pozivTip"), stanje().tabla.prevod.at("MP.Classic")) << "the pop-up says which kind of match";
    EXPECT_EQ(stanje().mec.tipIgreMP, 3);

    lisica->publish("CnGmZ|Lisica|Medo");
    d.stepSeconds(0.5);
    EXPECT_TRUE(aktivan("pozivZaIgru")) << "withdrawn by someone who did not invite";
    EXPECT_TRUE(PozivZaIgruZapis::Aktivan());

    lisica->publish("GmZ|Lisica|Medo|Lisica|2|12");
    ASSERT_TRUE(Cekaj([&] { return Slika("pozivZaIgru/pozivSlika") == Avatar(12); }));
    EXPECT_EQ(d.labelText("pozivIme"), "Lisica");
    EXPECT_EQ(d.labelText("pozivTip"), stanje().tabla.prevod.at("MP.Fun"));
    lisica->drainQuiet(std::chrono::milliseconds(50));
    d.tap("pozivOdbij");
    EXPECT_FALSE(aktivan("pozivZaIgru"));
    EXPECT_FALSE(PozivZaIgruZapis::Aktivan());
    bool odbijeno = false;
    for (auto p = lisica->next(); p && !odbijeno; p = lisica->next()) odbijeno = *p == "OdPr|Medo|Lisica";
    EXPECT_TRUE(odbijeno) << "the decline answers the second inviter";

    sova->publish("GmZ|Sova|Medo|Sova|2|3");
    ASSERT_TRUE(Cekaj([&] { return aktivan("pozivZaIgru"); }));
    sova->publish("CnGmZ|Sova|Medo");
    ASSERT_TRUE(Cekaj([&] { return !aktivan("pozivZaIgru"); })) << "withdrawn by its inviter";
    EXPECT_FALSE(PozivZaIgruZapis::Aktivan());
}

TEST_F(PozivTest, SinglePlayerBannerHidesAfter8SecondsAndTheMenuOffersTheInvitationAgain)
{
    SingleEkrani::RegistrujSingle(d.engine());
    d.engine().loadScreen(ImenaEkrana::Single);
    d.step(3);
    ASSERT_EQ(d.engine().screenName(), ImenaEkrana::Single);
    sova->publish("GmZ|Sova|Vuk|Sova|2|3");
    d.stepSeconds(1.5);
    EXPECT_FALSE(aktivan("pozivZaIgruEkran")) << "an invitation to someone else";
    sova->publish("GmZ|Sova|Medo|Sova|2|3");
    ASSERT_TRUE(Cekaj([&] { return aktivan("pozivZaIgruEkran"); }));
    EXPECT_EQ(d.labelText("pozivIme"), "Sova");
    EXPECT_EQ(Slika("pozivSlika"), Avatar(3));
    lisica->publish("CnGmZ|Lisica|Medo");
    d.stepSeconds(1.5);
    EXPECT_TRUE(aktivan("pozivZaIgruEkran")) << "withdrawn by someone who did not invite";
    d.stepSeconds(7);
    EXPECT_FALSE(aktivan("pozivZaIgruEkran")) << "the banner hides 8 s after it showed";
    EXPECT_TRUE(PozivZaIgruZapis::Aktivan()) << "unanswered, the invitation stays";

    d.engine().loadScreen(ImenaEkrana::GlavniMeni);
    d.step(3);
    EXPECT_TRUE(aktivan("pozivZaIgru")) << "the menu offers it again at its start";
    EXPECT_EQ(stanje().mec.tipIgreMP, 3);
}

TEST_F(PozivTest, AFriendRequestReachesTheOtherPlayersMenuAndTheyBecomeFriends)
{
    // Sova asks Medo, as Sova's add-friend panel does after the backend recorded it.
    ASSERT_EQ(Backend(Kao("Sova").dodajPrijatelja("Sova", "Medo")), "OK");
    // The login's own download of the requests may bring this one: start, once it has answered, from none
    // shown.
    ASSERT_TRUE(Cekaj([&] { return !m().routineRunning("SkiniZahtjeve"); }));
    d.element("pozivZaPrijateljstvo").setActive(false);
    stanje().drustvo.zahtjevi.clear();
    sova->publish("DP|Sova|Vuk");
    d.stepSeconds(0.5);
    EXPECT_FALSE(aktivan("pozivZaPrijateljstvo")) << "a notice to someone else";
    EXPECT_TRUE(stanje().drustvo.zahtjevi.empty());
    // It arrives while a panel is open: the notice lies above the panel and takes the tap there.
    d.element("tabela").setActive(true);
    sova->publish("DP|Sova|Medo");
    ASSERT_TRUE(Cekaj([&] { return aktivan("pozivZaPrijateljstvo") && stanje().drustvo.zahtjevi.contains("Sova"); }));
    EXPECT_EQ(stanje().drustvo.zahtjevi.at("Sova"), 3);
    platform::Element& obavijest = d.element("pozivZaPrijateljstvo");
    EXPECT_EQ(d.engine().hitTest(obavijest.worldCenter()), &obavijest) << "drawn above the open leaderboard";
    // The badges count the waiting requests after the notice is gone.
    d.stepSeconds(5.5);
    EXPECT_FALSE(aktivan("pozivZaPrijateljstvo"));
    d.element("tabela").setActive(false);
    d.step();
    ASSERT_TRUE(aktivan("pozivZaIgruBtnZnacka"));
    EXPECT_EQ(d.labelText("pozivZaIgruBtnZnackaTxt"), "1");
    d.element("multiplayerMeni").setActive(true);
    d.step();
    EXPECT_EQ(d.labelText("mpPrijateljZnackaTxt"), "1");
    EXPECT_TRUE(aktivan("mpPrijateljZnacka"));
    d.element("multiplayerMeni").setActive(false);
    // The envelope opens the list.
    d.tap("pozivZaIgruBtn");
    ASSERT_TRUE(aktivan("listaZahtjeva"));
    EXPECT_FALSE(aktivan("nemaZahtjevaTxt"));
    d.tap("zahtjev_Sova/btnPrihvati");
    EXPECT_FALSE(aktivan("listaZahtjeva")) << "accepting the last request closes the list";
    d.step();
    EXPECT_FALSE(aktivan("pozivZaIgruBtnZnacka")) << "none wait";
    const BazaUrl medo = Kao("Medo");
    ASSERT_TRUE(Cekaj([&] { return Backend(medo.listaPrijatelja("Medo")) == "Sova#3|"; }));
    EXPECT_EQ(Backend(Kao("Sova").listaPrijatelja("Sova")), "Medo#4|");
}

// The friend picker keeps its list for 30 s (one "PR" per 30 s): accepting a request shows the new friend at
// once, reopened within that time the kept list still shows, and a friend accepted on the other side since
// then shows as soon as the friends list, asked again, answers.
TEST_F(PozivTest, TheFriendPickerShowsAFriendAcceptedWithinTheThirtySecondsOfItsList)
{
    ASSERT_TRUE(Cekaj([&] { return !m().routineRunning("SkiniZahtjeve"); }));
    d.element("pozivZaPrijateljstvo").setActive(false);
    d.element("multiplayerMeni").setActive(true);
    d.tap("mpPrijatelj");
    ASSERT_TRUE(Cekaj([&] { return aktivan("nemasPrijatelja"); })) << "no friends yet";

    ASSERT_EQ(Backend(Kao("Sova").dodajPrijatelja("Sova", "Medo")), "OK");
    sova->publish("DP|Sova|Medo");
    ASSERT_TRUE(Cekaj([&] { return stanje().drustvo.zahtjevi.contains("Sova"); }));
    d.tap("zahtjeviBtn");
    d.tap("zahtjev_Sova/btnPrihvati");
    EXPECT_FALSE(aktivan("listaZahtjeva"));
    EXPECT_EQ(Redovi(), std::vector<std::string>{"Sova*"}) << "Sova is online";
    EXPECT_FALSE(aktivan("nemasPrijatelja"));

    d.tap("mpIzadji2");
    d.stepSeconds(5);
    // Meanwhile Lisica's request to Medo is accepted elsewhere (Medo on another device).
    ASSERT_EQ(Backend(Kao("Lisica").dodajPrijatelja("Lisica", "Medo")), "OK");
    ASSERT_EQ(Backend(Kao("Medo").ubaciUPrijatelje("Medo", "Lisica")), "OK");
    d.tap("mpPrijatelj");
    EXPECT_EQ(Redovi().front(), "Sova*") << "the kept list shows at once, never a blank panel";
    ASSERT_TRUE(Cekaj([&] { return Redovi().size() == 2; })) << "the friends list is asked again";
    std::vector<std::string> redovi = Redovi();
    std::sort(redovi.begin(), redovi.end());  // in the backend's order
    EXPECT_EQ(redovi, (std::vector<std::string>{"Lisica*", "Sova*"}));
    EXPECT_FALSE(aktivan("nemasPrijatelja"));
}

}  // namespace
}  // namespace drustvo
