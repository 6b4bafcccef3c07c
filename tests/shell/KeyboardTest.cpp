// The two on-screen keyboards on the main menu: the field keyboard of the login window and the guest-name
// keyboard, in the five layouts.
#include "MeniFixture.h"

#include "core/KljuceviPrefs.h"
#include "localization/Tastatura.h"

namespace meni {
namespace {

class Tastature : public MeniEkran {
protected:
    // Writes the preferences before Ucitaj because the menu takes its language from them as it
    // starts. The second value marks the first run as seen, so the menu is free for tapping.
    void Pokreni(const char* jezik)
    {
        prefs().setString(KljuceviPrefs::jezik, jezik);
        prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
        Ucitaj();
    }
    // Opens the field keyboard on the login name.
    void OtvoriIme()
    {
        d.tap("loginBtn");
        d.tap("objOsnovni/btnKorisnik");
    }
    // The keys are children of "tipke" named by number, 0 to 29. The number is a position on the
    // keyboard and not a letter, so the same key carries different captions in different layouts.
    std::string Slovo(const char* panel, int tipka) { return d.labelText(std::string(panel) + "/tipke/" + std::to_string(tipka) + "/Text"); }
    platform::Element& Tipka(const char* panel, int tipka) { return d.element(std::string(panel) + "/tipke/" + std::to_string(tipka)); }
};

TEST_F(Tastature, TheNameKeepsItsCapitalTheRestIsSmallAndTwelveLettersAtMost)
{
    Pokreni("EN");
    OtvoriIme();
    Kucaj("tast", "SLON");
    EXPECT_EQ(stanje().profil.igracIme, "Slon");
    EXPECT_EQ(stanje().profil.igracID, "Slon");
    EXPECT_EQ(d.labelText("objOsnovni/btnKorisnik/korisnikTxt"), "Slon");
    Kucaj("tast", "ABCDEFGHI");
    EXPECT_EQ(stanje().profil.igracIme, "Slonabcdefgh") << "the 13th letter is dropped";
    for (int i = 0; i < 13; ++i)
        d.tap("tast/brisanje");
    EXPECT_EQ(stanje().profil.igracIme, "") << "deleting on an empty field leaves it empty";

    d.tap("objOsnovni/btnSifra");
    Kucaj("tast", "A");
    EXPECT_EQ(stanje().profil.igracSifra, "a");
    EXPECT_EQ(d.labelText("objOsnovni/btnSifra/sifraTxt"), "*") << "hidden while the hide-password switch is on";
    d.tap("objOsnovni/prikSifruButtRed/prikSifruButt");
    EXPECT_EQ(d.labelText("objOsnovni/btnSifra/sifraTxt"), "a");
    d.tap("objOsnovni/prikSifruButtRed/prikSifruButt");
    EXPECT_EQ(d.labelText("objOsnovni/btnSifra/sifraTxt"), "*");
    d.back();
    EXPECT_FALSE(aktivan("tast")) << "the back key closes the keyboard";
    EXPECT_TRUE(aktivan("logovanje"));
}

TEST_F(Tastature, LayoutsOfTheFiveLanguages)
{
    struct Slucaj {
        const char* jezik;
        std::vector<std::pair<int, const char*>> slova;
        std::vector<int> skrivene;
        float red2, red3;  // x of keys 10 and 20
        bool dodatna;
    };
    const Slucaj slucajevi[] = {
        {"EN", {{0, "Q"}, {10, "A"}, {26, "M"}}, {19, 27, 28, 29}, -192, -144, false},
        {"NJ", {{5, "Z"}, {19, "ß"}, {20, "Y"}, {29, "Ü"}}, {}, -216, -216, false},
        {"FR", {{0, "A"}, {19, "M"}, {26, "'"}}, {27, 28, 29}, -216, -144, true},
        {"HR", {{19, "Đ"}, {20, "Š"}, {27, "Č"}, {28, "Ć"}}, {}, -216, -216, false},
        {"SR", {{0, "Љ"}, {8, "O"}, {20, "Ђ"}, {29, "Ж"}}, {}, -216, -216, false},
    };
    Pokreni("EN");
    for (const Slucaj& s : slucajevi) {
        stanje().tabla.jezik = s.jezik;
        d.element("tastatura").setActive(true);
        for (const auto& [tipka, slovo] : s.slova)
            EXPECT_EQ(Slovo("tastatura", tipka), slovo) << s.jezik << " key " << tipka;
        for (int i = 0; i < 30; ++i) {
            const bool skrivena = std::find(s.skrivene.begin(), s.skrivene.end(), i) != s.skrivene.end();
            EXPECT_EQ(Tipka("tastatura", i).active(), !skrivena) << s.jezik << " key " << i;
        }
        EXPECT_FLOAT_EQ(Tipka("tastatura", 10).position().x, s.red2) << s.jezik;
        EXPECT_FLOAT_EQ(Tipka("tastatura", 20).position().x, s.red3) << s.jezik;
        EXPECT_FLOAT_EQ(Tipka("tastatura", 10).position().y, -15);
        EXPECT_FLOAT_EQ(Tipka("tastatura", 20).position().y, -74);
        EXPECT_EQ(aktivan("tastatura/dodatnaSlova"), s.dodatna) << s.jezik;
        d.element("tastatura").setActive(false);
    }
    EXPECT_EQ(Slovo("tastatura", 8), "O") << "Latin O (U+004F) on the Serbian key 8";
}

TEST_F(Tastature, TheFrenchExtraPageAndBack)
{
    Pokreni("FR");
    OtvoriIme();
    d.tap("tast/dodatnaSlova");
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(Tipka("tast", i).active()) << i;
    EXPECT_EQ(Slovo("tast", 10), "Ù");
    EXPECT_EQ(Slovo("tast", 26), "€");
    EXPECT_EQ(Tipka("tast", 10).position(), (platform::Vec2{-216, 15}));
    EXPECT_EQ(Tipka("tast", 20).position(), (platform::Vec2{-144, -44}));
    d.tap("tast/tipke/24");
    EXPECT_EQ(stanje().profil.igracIme, "Œ") << "the first letter keeps its capital";
    d.tap("tast/tipke/17");
    EXPECT_EQ(stanje().profil.igracIme, "Œé");
    d.tap("tast/dodatnaSlova");
    EXPECT_TRUE(Tipka("tast", 0).active());
    EXPECT_EQ(Slovo("tast", 0), "A");
    EXPECT_EQ(Slovo("tast", 10), "Q");
    EXPECT_FALSE(Tipka("tast", 27).active());
    EXPECT_EQ(Tipka("tast", 20).position(), (platform::Vec2{-144, -74}));
}

TEST_F(Tastature, SerbianKeyEightTypesALatinO)
{
    Pokreni("SR");
    OtvoriIme();
    d.tap("tast/tipke/12");
    d.tap("tast/tipke/8");
    EXPECT_EQ(stanje().profil.igracIme, "Дo");
    EXPECT_EQ(stanje().profil.igracIme.substr(2), "o") << "U+006F, not the Cyrillic U+043E";
}

TEST_F(Tastature, GuestNamesAndIds)
{
    Pokreni("EN");
    std::string prijavljen;
    d.element("tastatura").get<Tastatura>()->loginGost = [&] { prijavljen = stanje().profil.igracIme + " " + stanje().profil.igracID; };
    d.tap("loginGostBtn");
    EXPECT_EQ(d.labelText("tastatura/unosTxt"), "");
    d.tap("tastatura/brisanje");
    EXPECT_EQ(d.labelText("tastatura/unosTxt"), "");
    d.tap("tastatura/ok");
    EXPECT_EQ(prijavljen.rfind("Player gst_Player", 0), 0u) << "an empty name: " << prijavljen;
    EXPECT_FALSE(aktivan("tastatura"));
    EXPECT_EQ(prefs().getString(KljuceviPrefs::GostIme), "Player");

    EXPECT_EQ(Tastatura::GostID("Aaaaaaaaaaaa", 123.4567f), "gst_Aaaaaaaaaaaa123.4567");
    EXPECT_EQ(Tastatura::GostID("Aaaaaaaaaaaa", 0.123456789f), "gst_Aaaaaaaaaaaa0.1234567") << "cut to 25";
    EXPECT_EQ(Tastatura::GostID("Aaaaaaaaaaaaaaaaaaaaa", 5.5f), "gst_Aaaaaaaaaaaaaaaaaaaaa") << "the run time may be lost";
    EXPECT_EQ(Tastatura::GostID("Đđđđđđđđđđđđđđđđđđđđđđđđđ", 1), "gst_Đđđđđđđđđđđđđđđđđđđđđ") << "letters, not bytes";

    // The name typed last is offered again, cleaned.
    prefs().setString(KljuceviPrefs::GostIme, "Ana Marija#");
    d.element("tastatura").setActive(true);
    EXPECT_EQ(d.labelText("tastatura/unosTxt"), "Ana_Marija");
    Kucaj("tastatura", "ABC");
    EXPECT_EQ(d.labelText("tastatura/unosTxt"), "Ana_Marijaab") << "12 letters at most";
}

}  // namespace
}  // namespace meni
