// Start-up of the main menu: the first run opens the language picker, a stored language skips it, the
// first-start tutorial shows until it is marked watched, the layout fit of tall screens.
#include "MeniFixture.h"

#include "social/DrustvoEkrani.h"

#include "core/KljuceviPrefs.h"
#include "localization/Jezik.h"
#include "platform/Picture.h"

namespace meni {
namespace {

using Pocetak = MeniEkran;

TEST_F(Pocetak, FirstRunOpensThePickerAndCroatianFillsEveryCaption)
{
    Ucitaj();
    EXPECT_TRUE(aktivan("biranjeJezika"));
    EXPECT_EQ(stanje().tabla.jezik, "") << "no language is made up before the player chooses";
    EXPECT_TRUE(m().startOK()) << "start-up goes on behind the picker";
    EXPECT_TRUE(aktivan("pomocPocetak"));

    d.tap("btnHR");
    EXPECT_FALSE(aktivan("biranjeJezika"));
    EXPECT_EQ(prefs().getString(KljuceviPrefs::jezik), "HR");
    EXPECT_EQ(stanje().tabla.alfabet.size(), 30u);
    EXPECT_EQ(d.element("jezikBtn").get<platform::Picture>()->image(), "zastava_HR");
    EXPECT_EQ(d.element("btnShare").get<platform::Picture>()->image(), "share_HR");
    const std::pair<const char*, const char*> natpisi[] = {
        {"prviIgracTxt", "Main.1Igrac"}, {"drugiIgracTxt", "Main.2Igraca"}, {"loginGostTxt", "Main.LoginGost"},
        {"izlazakTxt", "Main.IzlazakIzIgre"}, {"updateText1But", "Sve.Da"}, {"cpuIzadji", "Sve.Izadji"},
        {"tabUkupnoTxt", "Tabela.Ukupno"}, {"ocijeniNeprikazuj", "Ocijeni.Neprikazuj"}, {"cpuNivo", "MP.CpuLevel"},
        {"pozvizaPrijateljstvoTxt", "Main.PozivZaPrijateljstvo"}};
    for (const auto& [label, kljuc] : natpisi)
        EXPECT_EQ(d.labelText(label), stanje().tabla.prevod.at(kljuc)) << label;
    EXPECT_EQ(d.labelText("loginTxt"), stanje().tabla.prevod.at("Main.LoginFB") + " /\n" + stanje().tabla.prevod.at("Main.LoginFB2"));
    EXPECT_NE(d.labelText("prviIgracTxt"), "1 player");

    NovoPokretanje();
    EXPECT_FALSE(aktivan("biranjeJezika")) << "the second run goes straight to the menu";
    EXPECT_EQ(stanje().tabla.jezik, "HR");
    EXPECT_EQ(d.labelText("drugiIgracTxt"), stanje().tabla.prevod.at("Main.2Igraca"));
}

TEST_F(Pocetak, TheFirstStartTutorialShowsOnEveryLoadUntilWatched)
{
    prefs().setString(KljuceviPrefs::jezik, "EN");
    Ucitaj();
    EXPECT_TRUE(aktivan("pomocPocetak"));
    // Leaving for another screen and returning keeps Globals but does not mark the tutorial as
    // watched; only the tap on its button stores that.
    d.load(ImenaEkrana::Single);
    Ucitaj();
    EXPECT_TRUE(aktivan("pomocPocetak")) << "again on the next load of the menu";
    d.tap("pomocPocetak/dugme");
    EXPECT_FALSE(aktivan("pomocPocetak"));
    EXPECT_EQ(prefs().getInt(KljuceviPrefs::odgledanPrvi), 1);
    NovoPokretanje();
    EXPECT_FALSE(aktivan("pomocPocetak"));
}

// A match whose empty power-up offered the store (and the player took it): the menu opens the store once.
TEST_F(Pocetak, TheStoreAMatchOfferedOpensOnceWhenTheMenuIsBack)
{
    prefs().setString(KljuceviPrefs::jezik, "EN");
    prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
    stanje().profil.ulogovan = true;
    stanje().mec.otvoriProdavnicu = true;
    Ucitaj();
    EXPECT_TRUE(aktivan("kupiMeni"));
    EXPECT_FALSE(stanje().mec.otvoriProdavnicu);
    d.tap("kupiIzadji");
    d.load(ImenaEkrana::Single);
    Ucitaj();
    EXPECT_FALSE(aktivan("kupiMeni")) << "only once";
}

// Both tutorial cards of the menu draw the clip's frames: the middle of the video area shows the clip's
// light and navy colours, not a black square.
class TutorialNaEkranu : public MeniEkran {
protected:
    TutorialNaEkranu() : MeniEkran({.display = platform::DisplayMode::Offscreen, .width = 540, .height = 960}) {}
};

TEST_F(TutorialNaEkranu, BothTutorialCardsDrawTheClip)
{
    prefs().setString(KljuceviPrefs::jezik, "EN");
    Ucitaj();
    for (const std::string panel : {"pomocPocetak", "pomocIgraci"}) {
        SCOPED_TRACE(panel);
        d.element("pomocPocetak").setActive(panel == "pomocPocetak");
        d.element("pomocIgraci").setActive(panel == "pomocIgraci");
        d.stepSeconds(0.5);
        auto slika = d.engine().capture();
        ASSERT_TRUE(slika) << slika.error();
        const platform::Vec2 sredina = d.engine().canvasToScreen(d.element(panel + "/video").worldCenter());
        int tamnih = 0, ukupno = 0;
        for (int y = static_cast<int>(sredina.y) - 100; y < sredina.y + 100; y += 4)
            for (int x = static_cast<int>(sredina.x) - 100; x < sredina.x + 100; x += 4) {
                const std::uint8_t* p = &slika->rgba[(static_cast<std::size_t>(y) * slika->width + x) * 4];
                ++ukupno;
                if (p[0] < 20 && p[1] < 20 && p[2] < 20) ++tamnih;
            }
        EXPECT_LT(tamnih, ukupno / 10) << tamnih << " of " << ukupno << " sampled pixels are black";
        EXPECT_EQ(d.labelText(panel + "Tekst"), stanje().tabla.prevod.at(panel == "pomocPocetak" ? "Pomoc.Pocetak" : "Pomoc.Igraci"));
    }
}

TEST_F(Pocetak, TallScreensScaleTheTwoRoots)
{
    const struct {
        int w, h;
        float faktor;
    } slucajevi[] = {{1080, 1920, 1.0f}, {1080, 2160, 0.89f}, {720, 1280, 1.0f}, {1080, 2400, 0.8f}, {1920, 1080, 1.0f}};
    for (const auto& s : slucajevi) {
        platform::TestDriver ekran({.width = s.w, .height = s.h});
        ShellEkrani::RegistrujGlavniMeni(ekran.engine());
        DrustvoEkrani::RegistrujKomponente(ekran.engine());
        ResetujStanje();
        ASSERT_TRUE(ekran.load(ImenaEkrana::GlavniMeni).ok());
        ekran.step();
        for (const char* korijen : {"poljeitipkeCanvas", "tastaturaCanvas"})
            EXPECT_FLOAT_EQ(ekran.element(korijen).scale().x, s.faktor) << s.w << "x" << s.h << " " << korijen;
        // The profile picture keeps its 16:9 distance to the top edge (22 units), shrunk with the menu: no
        // band opens above the top bar.
        platform::Element& slika = ekran.element("slikaBtn");
        const float vrh = slika.worldTransform().apply(slika.localRect().max()).y;
        EXPECT_NEAR(vrh, 480 - 22 * s.faktor, 0.5f) << s.w << "x" << s.h;
    }
}

}  // namespace
}  // namespace meni
