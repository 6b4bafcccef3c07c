// The result panel at the end of a match: rewards by the way the match was won, guests, languages.
#include "MecFixture.h"

#include "core/Konst.h"
#include "platform/Picture.h"

namespace {

using Rezultat = MecEkran;

// One case: the rounds won before the opponent left, the text expected on the badge, and the
// number of coin units paid.
struct NapustioSlucaj {
    int pobjeda;
    std::string oznaka;
    int jedinica;
};

TEST_F(Rezultat, OpponentLeavingGivesOneUnitPerRoundWon)
{
    const int jedinica = Desifruj(Konst::dodajCoinsPrekinuta());
    const NapustioSlucaj slucajevi[] = {{0, "+5", 1}, {1, "+10", 2}, {2, "+15", 3}};
    for (const NapustioSlucaj& s : slucajevi) {
        SCOPED_TRACE(s.pobjeda);
        PostaviIgrace();
        veze = {};
        Ucitaj();
        Nadji(1);
        stanje().mec.pobjeda = s.pobjeda;
        m().SuparnikNapustio();
        ASSERT_TRUE(d.element("protivnikNapustio").active());
        EXPECT_FALSE(m().vrijemeAktivno);
        d.tap("protivnikNapustio/protivnikNapustioDugme");
        EXPECT_TRUE(stanje().mec.protivnikNapustio);
        EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaKraj);
        ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 7));
        EXPECT_EQ(d.labelText("dodatakCoinsTxt"), s.oznaka);
        EXPECT_EQ(Desifruj(stanje().profil.coins), 100 + s.jedinica * jedinica);
        EXPECT_EQ(s.oznaka, "+" + std::to_string(s.jedinica * jedinica));  // the badge tells the truth
        EXPECT_EQ(stanje().profil.igracXP, Duzina(1));
        EXPECT_EQ(d.element("dodatakCoins").position().x, -102);
        EXPECT_TRUE(d.element("dodatakXP").active());
        EXPECT_GE(veze.spremanja, 1);
    }
}

TEST_F(Rezultat, GuestWinGetsCoinsOnlyOnACentredBadge)
{
    stanje().profil.ulogovanKaoGost = true;
    Ucitaj();
    stanje().mec.pobjeda = 2;
    Nadji(1);
    Nadji(2);
    Nadji(3);
    ASSERT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaKraj);
    EXPECT_EQ(protivnik.mecevi, std::vector<bool>{true});
    ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 7));
    EXPECT_EQ(d.labelText("dodatakCoinsTxt"), "+20");
    EXPECT_EQ(Desifruj(stanje().profil.coins), 100 + 20);  // what the badge promises
    EXPECT_EQ(d.element("dodatakCoins").position().x, 0);
    EXPECT_FALSE(d.element("dodatakXP").active());
    EXPECT_EQ(stanje().profil.igracXP, 0);
}

TEST_F(Rezultat, PictureOfTheLanguageAndEnglishForAnyOther)
{
    const std::pair<std::string, std::string> jezici[] = {{"FR", "mp_pobjedaRunda_FR"}, {"SR", "mp_pobjedaRunda_SR"},
        {"XX", "mp_pobjedaRunda_EN"}};
    for (const auto& [jezik, slika] : jezici) {
        SCOPED_TRACE(jezik);
        // A language without word lists cannot start a match: it is set once the board is up.
        stanje().tabla.jezik = jezik == "XX" ? "EN" : jezik;
        protivnik = {};
        Ucitaj();
        stanje().tabla.jezik = jezik;
        Nadji(1);
        Nadji(2);
        Nadji(3);
        EXPECT_EQ(d.element("svePogodjeno/rezultatSlika").get<platform::Picture>()->image(), slika);
        d.step(25);
        EXPECT_EQ(d.element("svePogodjeno/rezultatSlika").size(), (platform::Vec2{360, 180}));
    }
}

TEST_F(Rezultat, LevelUpAddsTheBonusAndShowsThePictureOfTheLanguage)
{
    stanje().profil.igracXP = 3390;
    stanje().tabla.jezik = "HR";
    Ucitaj();
    stanje().mec.pobjeda = 2;
    Nadji(1);
    Nadji(2);
    Nadji(3);
    ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 7));
    EXPECT_EQ(stanje().profil.igracLevel, 4);
    EXPECT_TRUE(d.element("osvojenLevel").active());
    EXPECT_EQ(d.element("osvojenLevel").get<platform::Picture>()->image(), "osvojen_level_HR");
    EXPECT_EQ(Desifruj(stanje().profil.coins),
        100 + Desifruj(Konst::dodajCoinsPobjeda()) + Desifruj(Konst::osvojenLevelNagrada()));
}

}  // namespace
