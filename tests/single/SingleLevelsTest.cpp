// Levels, scoring, hints, game over, pause and tall screens on the "Single" screen.
#include "SingleFixture.h"

#include "core/Utf8.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "single/PracenjePrsta.h"

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace {

using Levels = SingleEkran;

int Poeni()
{
    return ZasticeneVrijednosti{}.DecryptInt(stanje().profil.poeni);
}

TEST_F(Levels, ThreeWordsScoreTheirTilesAndTheSecondsLeftPlusOne)
{
    Ucitaj();
    EXPECT_EQ(Poeni(), 0);
    EXPECT_EQ(d.labelText("vrijemeTxt"), "60");
    d.stepSeconds(3);
    Prevuci(stanje().tabla.putRijeci1);
    Prevuci(stanje().tabla.putRijeci2);
    EXPECT_EQ(Poeni(), static_cast<int>(utf8::length(stanje().tabla.rijec1) + utf8::length(stanje().tabla.rijec2)));
    EXPECT_FALSE(d.element("svePogodjeno").active());
    Prevuci(stanje().tabla.putRijeci3);

    // All found: the clock stops, the banner panel shows, the three words carry 22 tiles.
    ASSERT_TRUE(s().nivoZavrsen);
    EXPECT_FALSE(s().vrijemeAktivno);
    EXPECT_TRUE(d.element("svePogodjeno").active());
    EXPECT_EQ(Poeni(), 22);
    EXPECT_EQ(Pusteno("Sound/Sve_Pogodjeno_1_Igrac"), 1);
    const int ostalo = static_cast<int>(s().vrijeme);
    EXPECT_GE(ostalo, 56);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(d.element("rijec" + std::to_string(k) + "Crta").active());

    // The count starts only after the banner's entrance and 2 s: at 2.0 s nothing was counted yet.
    d.stepSeconds(2.0);
    EXPECT_EQ(Poeni(), 22);
    EXPECT_FALSE(stanje().tabla.animZavrsiliNivo);
    ASSERT_TRUE(Cekaj([] { return stanje().tabla.animZavrsiliNivo; }, 1));
    // The clock label counts down to 0 while the points go up by one per step.
    ASSERT_TRUE(Cekaj([&] { return d.labelText("vrijemeTxt") == "0"; }, ostalo * 0.05 + 1));
    d.stepSeconds(0.2);
    EXPECT_EQ(Poeni(), 22 + ostalo + 1);
    EXPECT_EQ(d.labelText("poeniTxt"), std::to_string(22 + ostalo + 1));

    // The next level: a new board, 55 s shown, words plain and cyan again, strike labels hidden.
    const std::string staraRijec = stanje().tabla.rijec1;
    ASSERT_TRUE(Cekaj([&] { return s().nivo == 2; }, 5));
    d.step();
    EXPECT_EQ(d.labelText("nivoTxt"), "2");
    EXPECT_EQ(d.labelText("vrijemeTxt"), "55");
    EXPECT_TRUE(s().vrijemeAktivno);
    EXPECT_FALSE(d.element("svePogodjeno").active());
    EXPECT_NE(stanje().tabla.rijec1, staraRijec);
    EXPECT_EQ(d.label("rijec1Txt").color(), s().bojaSlovaPlava);
    EXPECT_FALSE(d.element("rijec1Crta").active());
    EXPECT_EQ(d.labelText("rijec1Crta"), "");
    EXPECT_FALSE(stanje().tabla.rijec1Pog || stanje().tabla.rijec2Pog || stanje().tabla.rijec3Pog);
}

TEST_F(Levels, ThirdWordWithLessThanASecondLeftAddsOnePointAndStopsTheClock)
{
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    Prevuci(stanje().tabla.putRijeci2);
    // Tracing the third word takes about (n + 1) frames; this leaves some 0.4 s when it is found.
    s().vrijeme = 0.4f + (stanje().tabla.putRijeci3.size() + 1) / 60.0f;
    Prevuci(stanje().tabla.putRijeci3);
    ASSERT_TRUE(s().nivoZavrsen);
    EXPECT_GT(s().vrijeme, 0.0f);
    EXPECT_LT(s().vrijeme, 1.0f);
    ASSERT_TRUE(Cekaj([&] { return s().nivo == 2; }, 10));
    EXPECT_FALSE(s().igraZavrsena);
    EXPECT_EQ(Poeni(), 22 + 1);
}

TEST_F(Levels, LevelLengthsFollowTheTableUpToLevel23)
{
    // Seconds shown at the start of levels 1 ... 23.
    const int tablica[] = {60, 55, 50, 45, 40, 35, 30, 28, 26, 24, 22, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 10};
    int pocetno = 60, smanjenje = 5;
    for (int nivo = 1; nivo <= 23; ++nivo) {
        EXPECT_EQ(pocetno, tablica[nivo - 1]) << "level " << nivo;
        Single::SkratiNivo(pocetno, smanjenje);
    }
    EXPECT_EQ(pocetno, 10);

    // The same, played on the screen: every level is completed by tracing its words.
    Ucitaj();
    for (int nivo = 1; nivo <= 23; ++nivo) {
        ASSERT_EQ(s().nivo, nivo);
        EXPECT_EQ(s().vrijemePocetno, tablica[nivo - 1]) << "level " << nivo;
        EXPECT_FLOAT_EQ(s().vrijeme, tablica[nivo - 1] + 1 - 1.0f / 60) << "level " << nivo;
        ZavrsiNivo();
        d.step();
    }
}

TEST_F(Levels, Level8GivesAHintThatWakesAnEmptyButtonAndLevel30FreesTheUsedWords)
{
    Ucitaj();
    // Every hint spent first, so the level's extra one has to wake the disabled button.
    auto& dugme = *d.element("dugmePomoc").get<platform::Button>();
    for (int ostalo = std::stoi(d.labelText("dugmePomocTxt")); ostalo > 0; --ostalo) {
        d.tap("dugmePomoc");
        d.element("smetnjaPomoc").setActive(false);
    }
    ASSERT_EQ(d.labelText("dugmePomocTxt"), "0");
    ASSERT_FALSE(dugme.usable());
    s().nivo = 8;
    Prevuci(stanje().tabla.putRijeci1);
    Prevuci(stanje().tabla.putRijeci2);
    Prevuci(stanje().tabla.putRijeci3);
    EXPECT_EQ(d.labelText("dugmePomocTxt"), "1");
    EXPECT_FALSE(dugme.usable()) << "every word is found: nothing to show until the next level";
    EXPECT_TRUE(d.element("nagradaPomoc").active());
    EXPECT_TRUE(d.element("svePogodjeno").active());
    // The notice fades in (20 frames), stays 3 s and fades out (20 frames): gone after about 3.7 s.
    auto* slika = d.element("nagradaPomoc").get<platform::Picture>();
    d.stepSeconds(1);
    EXPECT_FLOAT_EQ(slika->color().a, 1.0f);
    d.stepSeconds(2.75);
    EXPECT_NEAR(slika->color().a, 0.0f, 1e-4);
    ASSERT_TRUE(Cekaj([&] { return s().nivo == 9; }, 10));
    EXPECT_FALSE(d.element("nagradaPomoc").active());
    EXPECT_TRUE(dugme.usable());

    // Level 9 gives nothing; level 30 clears the used words once it is complete.
    EXPECT_FALSE(stanje().tabla.vecIzabraneRijeci.empty());
    s().nivo = 30;
    Prevuci(stanje().tabla.putRijeci1);
    Prevuci(stanje().tabla.putRijeci2);
    EXPECT_EQ(stanje().tabla.vecIzabraneRijeci.size(), 6u);
    Prevuci(stanje().tabla.putRijeci3);
    EXPECT_TRUE(stanje().tabla.vecIzabraneRijeci.empty());
    EXPECT_FALSE(d.element("nagradaPomoc").active());
}

TEST_F(Levels, HintsRunOutAndTheLastOneDisablesTheButton)
{
    Ucitaj();
    auto& dugme = *d.element("dugmePomoc").get<platform::Button>();
    const int naPocetku = std::stoi(d.labelText("dugmePomocTxt"));
    int ostalo = naPocetku;
    ASSERT_GT(ostalo, 0);
    while (ostalo > 0) {
        EXPECT_TRUE(dugme.usable());
        d.tap("dugmePomoc");
        --ostalo;
        EXPECT_EQ(d.labelText("dugmePomocTxt"), std::to_string(ostalo));
        EXPECT_TRUE(d.element("smetnjaPomoc").active());
        // A second press while the hint runs spends nothing.
        d.tap("dugmePomoc");
        EXPECT_EQ(d.labelText("dugmePomocTxt"), std::to_string(ostalo));
        d.element("smetnjaPomoc").setActive(false);
    }
    EXPECT_FALSE(dugme.usable());
    EXPECT_EQ(d.labelText("dugmePomocTxt"), "0");
    d.tap("dugmePomoc");
    EXPECT_FALSE(d.element("smetnjaPomoc").active());
    EXPECT_EQ(Pusteno("Sound/Pomoc"), naPocetku);
}

TEST_F(Levels, BetweenLevelsNoHintIsSpentAndNothingOfTheFinishedBoardStays)
{
    Ucitaj();
    auto& dugme = d.element("dugmePomoc");
    const std::string hintovi = d.labelText("dugmePomocTxt");
    EXPECT_FLOAT_EQ(dugme.alpha(), 1.0f);
    Prevuci(stanje().tabla.putRijeci1);
    Prevuci(stanje().tabla.putRijeci2);
    Prevuci(stanje().tabla.putRijeci3);
    ASSERT_TRUE(s().nivoZavrsen);
    // During the count: the button gives nothing and shows it.
    EXPECT_FALSE(dugme.get<platform::Button>()->usable());
    EXPECT_LT(dugme.alpha(), 0.5f);
    dugme.get<platform::Button>()->click();
    EXPECT_EQ(d.labelText("dugmePomocTxt"), hintovi);
    EXPECT_FALSE(d.element("smetnjaPomoc").active());
    EXPECT_EQ(Pusteno("Sound/Pomoc"), 0);
    // A trace begun during the count (lifting does not end it then) turns tiles blue.
    d.press(Polje(1));
    d.dragTo(Polje(2));
    d.release();
    auto boja = [&](int k) { return d.element(Polje(k)).get<platform::Picture>()->color(); };
    ASSERT_EQ(boja(1), PracenjePrsta::plava);
    ASSERT_TRUE(Cekaj([&] { return s().nivo == 2 && s().vrijemeAktivno; }, 20));
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(boja(k), PracenjePrsta::bijela) << "tile " << k;
    EXPECT_TRUE(s().pracenje.putanja().put().empty());
    EXPECT_TRUE(dugme.get<platform::Button>()->usable());
    EXPECT_FLOAT_EQ(dugme.alpha(), 1.0f);
    // The new board traces from scratch.
    Prevuci(stanje().tabla.putRijeci1);
    EXPECT_TRUE(stanje().tabla.rijec1Pog);
}

// A found word stays readable: its grey on the plate behind it at 3:1 or more, and its strike line one
// solid line exactly as long as the word.
class FoundWords : public SingleEkran {
protected:
    FoundWords() : SingleEkran({.display = platform::DisplayMode::Offscreen, .width = 1080, .height = 1920}) {}
};

TEST_F(FoundWords, GreyOnItsPlateAtThreeToOneAndOneSolidStrikeLineAsLongAsTheWord)
{
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    d.step();
    auto shot = d.engine().capture();
    ASSERT_TRUE(shot.ok()) << shot.error();
    auto pixel = [&](platform::Vec2 canvas) {
        const platform::Vec2 p = d.engine().canvasToScreen(canvas);
        const std::size_t i = (static_cast<std::size_t>(p.y) * 1080 + static_cast<std::size_t>(p.x)) * 4;
        return platform::Color{shot->rgba[i] / 255.0f, shot->rgba[i + 1] / 255.0f, shot->rgba[i + 2] / 255.0f, 1};
    };
    auto luminance = [](platform::Color c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    platform::Element& rijec = d.element("rijec1Txt");
    const platform::Affine w = rijec.worldTransform();
    const float sirina = rijec.get<platform::Label>()->preferredWidth();
    const platform::Vec2 lijevo = w.apply({0, 0});
    // Behind the word: above the letters' tops inside the plate.
    const platform::Color iza = pixel({lijevo.x + sirina / 2, lijevo.y + 17});
    const platform::Color siva = rijec.get<platform::Label>()->color();
    const float kontrast = (std::max(luminance(iza), luminance(siva)) + 0.05f) / (std::min(luminance(iza), luminance(siva)) + 0.05f);
    EXPECT_GE(kontrast, 3.0f) << "behind " << iza.r << " " << iza.g << " " << iza.b;
    // The strike line along the word's middle: solid from its start to its end, nothing past it.
    const platform::Color crta = d.element("rijec1Crta").get<platform::Picture>()->color();
    auto naCrti = [&](float x) {
        const platform::Color c = pixel({x, lijevo.y});
        return std::abs(c.r - crta.r) < 0.05f && std::abs(c.g - crta.g) < 0.05f && std::abs(c.b - crta.b) < 0.05f;
    };
    for (float x = lijevo.x + 1; x < lijevo.x + sirina - 1; x += 0.5f)
        ASSERT_TRUE(naCrti(x)) << "a gap in the strike line at " << x - lijevo.x << " of " << sirina;
    EXPECT_FALSE(naCrti(lijevo.x + sirina + 2)) << "the line is longer than the word";
}

struct Prijava {
    const char* ime;
    bool ulogovan;
    bool gost;
    bool salje;
};

class GameOver : public SingleEkran, public ::testing::WithParamInterface<Prijava> {};

TEST_P(GameOver, AtTheClocksEndOnlyARegisteredPlayerUploads)
{
    stanje().profil.ulogovan = GetParam().ulogovan;
    stanje().profil.ulogovanKaoGost = GetParam().gost;
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    d.step(static_cast<int>(s().vrijeme * 60) - 2);
    EXPECT_FALSE(s().igraZavrsena);
    EXPECT_EQ(d.labelText("vrijemeTxt"), "0") << "the last second shows 0";
    EXPECT_EQ(zapis.oglasUcitaj, 0);
    ASSERT_TRUE(Cekaj([&] { return s().igraZavrsena; }, 0.1));
    EXPECT_EQ(d.labelText("vrijemeTxt"), "0");
    // The two words not found are traced first, a second each; then the panel.
    EXPECT_FALSE(d.element("krajIgre").active());
    ASSERT_TRUE(Cekaj([&] { return d.element("krajIgre").active(); }, 2 * PregledRunde::kPoRijeci + 0.1));
    EXPECT_EQ(d.labelText("krajIgreRezultatTxt"), "Points " + std::to_string(utf8::length(stanje().tabla.rijec1)) + "   Level 1");
    EXPECT_FALSE(s().vrijemeAktivno);
    EXPECT_EQ(Pusteno("Sound/Partija_izgubljeno"), 1);
    EXPECT_EQ(zapis.oglasUcitaj, 1);
    EXPECT_EQ(zapis.partije, 1);
    if (GetParam().salje)
        EXPECT_EQ(zapis.poeni, (std::vector<std::pair<TabelaPoena, int>>{{TabelaPoena::Single, 1}}));
    else
        EXPECT_TRUE(zapis.poeni.empty());

    // The clock stays at 0 and lifting a trace scores nothing any more.
    d.stepSeconds(1);
    EXPECT_EQ(d.labelText("vrijemeTxt"), "0");
    Prevuci(stanje().tabla.putRijeci2);
    EXPECT_FALSE(stanje().tabla.rijec2Pog);

    // The button leaves for the main menu; the advertisement shows only when it has loaded.
    zapis.oglasSpreman = GetParam().salje;
    d.tap("krajIgreDugme");
    d.step();
    EXPECT_EQ(d.engine().screenName(), "Main_Menu");
    EXPECT_EQ(zapis.oglasPrikazi, GetParam().salje ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Logins, GameOver, ::testing::Values(Prijava{"nobody", false, false, false}, Prijava{"guest", true, true, false}, Prijava{"registered", true, false, true}),
    [](const auto& info) { return std::string(info.param.ime); });

TEST_F(Levels, BackKeyAsksAndNoStaysInTheGame)
{
    Ucitaj();
    d.back();
    EXPECT_TRUE(d.element("izlazakIzIgre").active());
    d.tap("izlazakNe");
    EXPECT_FALSE(d.element("izlazakIzIgre").active());
    EXPECT_TRUE(s().vrijemeAktivno);
    d.back();
    d.tap("izlazakDa");
    d.step();
    EXPECT_EQ(d.engine().screenName(), "Main_Menu");
    EXPECT_TRUE(zapis.poeni.empty());
    EXPECT_EQ(zapis.oglasPrikazi, 0);
}

TEST_F(Levels, BackKeyDuringTheLevelCountAsksNothing)
{
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    Prevuci(stanje().tabla.putRijeci2);
    Prevuci(stanje().tabla.putRijeci3);
    ASSERT_TRUE(s().nivoZavrsen);
    d.stepSeconds(0.5);  // the count-up of the seconds left is running
    ASSERT_EQ(s().nivo, 1);
    d.back();
    EXPECT_FALSE(d.element("izlazakIzIgre").active());
}

TEST_F(Levels, PauseFreezesTheClockAndRelaysTheSameWords)
{
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    const float vrijeme = s().vrijeme;
    const std::string r1 = stanje().tabla.rijec1, r2 = stanje().tabla.rijec2, r3 = stanje().tabla.rijec3;
    const std::vector<int> put2 = stanje().tabla.putRijeci2;

    d.pause();
    EXPECT_TRUE(d.element("pauzaEkran").active());
    EXPECT_EQ(d.engine().time().timeScale(), 0);
    d.resume();
    d.stepSeconds(5);
    EXPECT_FLOAT_EQ(s().vrijeme, vrijeme);
    EXPECT_TRUE(d.element("pauzaEkran").active());
    // Same words, still one found, laid out anew.
    EXPECT_EQ(stanje().tabla.rijec1, r1);
    EXPECT_EQ(stanje().tabla.rijec2, r2);
    EXPECT_EQ(stanje().tabla.rijec3, r3);
    EXPECT_TRUE(stanje().tabla.rijec1Pog);
    EXPECT_NE(stanje().tabla.putRijeci2, put2);
    std::string naTabli;
    for (int k : stanje().tabla.putRijeci2)
        naTabli += stanje().tabla.dugme[k].objText->plainText();
    EXPECT_EQ(naTabli, Util::ZamjenaSlova(r2));

    d.tap("pauzaDugme");
    EXPECT_FALSE(d.element("pauzaEkran").active());
    EXPECT_EQ(d.engine().time().timeScale(), 1);
    d.stepSeconds(1);
    EXPECT_LT(s().vrijeme, vrijeme - 0.9f);
    // The new layout is traceable.
    Prevuci(stanje().tabla.putRijeci2);
    EXPECT_TRUE(stanje().tabla.rijec2Pog);
}

TEST_F(Levels, PauseDuringTheLevelCountKeepsTheBoard)
{
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    Prevuci(stanje().tabla.putRijeci2);
    Prevuci(stanje().tabla.putRijeci3);
    ASSERT_TRUE(s().nivoZavrsen);
    const std::vector<int> put1 = stanje().tabla.putRijeci1;
    std::vector<std::string> slova;
    for (int k = 1; k <= 25; ++k)
        slova.push_back(stanje().tabla.dugme[k].objText->text());
    d.pause();
    d.resume();
    EXPECT_EQ(stanje().tabla.putRijeci1, put1);
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(stanje().tabla.dugme[k].objText->text(), slova[k - 1]);
    // The count goes on only after the pause screen's button.
    d.stepSeconds(4);
    EXPECT_EQ(Poeni(), 22);
    d.tap("pauzaDugme");
    ASSERT_TRUE(Cekaj([&] { return s().nivo == 2; }, 15));
}

TEST_F(Levels, PresenceTimersRunOnlyForALoggedInConnectedPlayerAndStopOnPause)
{
    stanje().profil.ulogovan = true;
    Ucitaj();
    d.stepSeconds(3);
    EXPECT_EQ(zapis.prijem, 0) << "not connected: no presence poll";

    // Connected on resume: the poll runs every second and the keep-alive every 15 s.
    zapis.povezivanjeUspijeva = true;
    d.pause();
    EXPECT_EQ(zapis.zatvaranja, 1);
    d.resume();
    EXPECT_EQ(zapis.povezivanja, 1);
    EXPECT_TRUE(stanje().veza.serverPovezan);
    d.tap("pauzaDugme");
    d.stepSeconds(16.2);
    EXPECT_EQ(zapis.prijem, 17);
    EXPECT_EQ(zapis.odrzavanje, 2);
    d.pause();
    EXPECT_FALSE(stanje().veza.serverPovezan);
    d.resume();
    EXPECT_EQ(zapis.povezivanja, 2);
    stanje().profil.ulogovan = false;
}

TEST(TallScreens, TilePanelScaleFollowsTheScreenRatio)
{
    struct Slucaj {
        int w, h;
        float faktor;
    };
    for (Slucaj c : {Slucaj{1080, 1920, 1.0f}, Slucaj{1080, 2160, 0.89f}, Slucaj{1080, 2340, 0.82f},
             Slucaj{720, 1280, 1.0f}, Slucaj{1440, 2560, 1.0f}, Slucaj{1080, 1800, 1.0f}})
        EXPECT_FLOAT_EQ(PracenjePrsta::FaktorVisine(c.w, c.h), c.faktor) << c.w << "x" << c.h;
}

class TallScreen : public SingleEkran {
protected:
    static platform::TestDriver::Options Ekran()
    {
        platform::TestDriver::Options o;
        o.width = 1080;
        o.height = 2340;
        return o;
    }
    TallScreen() : SingleEkran(Ekran()) {}
};

TEST_F(TallScreen, Scales1080x2340By082AndStillTraces)
{
    Ucitaj();
    EXPECT_FLOAT_EQ(d.element("slovaCanvas").scale().x, 0.82f);
    EXPECT_FLOAT_EQ(d.element("slovaCanvas").scale().y, 0.82f);
    // The canvas keeps its height, so the scaled board fills the screen's width, the level-complete dimming
    // lies exactly over it and the background reaches both sides.
    auto kutovi = [](platform::Element& e) {
        const platform::Affine w = e.worldTransform();
        return std::pair{w.apply(e.localRect().min), w.apply(e.localRect().max())};
    };
    const float sirina = d.engine().visibleCanvas().x;
    const auto [tablaMin, tablaMax] = kutovi(d.element("slovaCanvas"));
    EXPECT_GT(tablaMax.x - tablaMin.x, 0.9f * sirina);
    EXPECT_LE(tablaMax.x - tablaMin.x, sirina);
    const auto [tamnoMin, tamnoMax] = kutovi(*d.engine().find("svePogodjeno/zatamnjenje"));
    EXPECT_NEAR(tamnoMin.x, tablaMin.x, 0.01f);
    EXPECT_NEAR(tamnoMin.y, tablaMin.y, 0.01f);
    EXPECT_NEAR(tamnoMax.x, tablaMax.x, 0.01f);
    EXPECT_NEAR(tamnoMax.y, tablaMax.y, 0.01f);
    const auto [pozadinaMin, pozadinaMax] = kutovi(d.element("pozadina"));
    EXPECT_LE(pozadinaMin.x, -sirina / 2);
    EXPECT_GE(pozadinaMax.x, sirina / 2);
    Prevuci(stanje().tabla.putRijeci1);
    EXPECT_TRUE(stanje().tabla.rijec1Pog);
}

// A found word's points badge grows and fades inside the word panel, on the top and the bottom row.
TEST_F(Levels, PointsBadgeStaysInsideTheWordPanel)
{
    Ucitaj();
    platform::Element& panel = d.element("rijeciOkvir");
    const platform::Affine p = panel.worldTransform();
    const platform::Vec2 pMin = p.apply(panel.localRect().min), pMax = p.apply(panel.localRect().max());
    for (const std::vector<int>* put : {&stanje().tabla.putRijeci1, &stanje().tabla.putRijeci3}) {
        Prevuci(*put);
        int vidjeno = 0;
        for (int okvir = 0; okvir < 70; ++okvir) {
            for (const auto& dijete : d.element("canvas").children()) {
                if (dijete->name() != "animiraniPoeni" || !dijete->activeInHierarchy())
                    continue;
                ++vidjeno;
                const platform::Affine w = dijete->worldTransform();
                const platform::Vec2 a = w.apply(dijete->localRect().min), b = w.apply(dijete->localRect().max());
                ASSERT_TRUE(a.x >= pMin.x && a.y >= pMin.y && b.x <= pMax.x && b.y <= pMax.y)
                    << "frame " << okvir << ": badge " << a.x << "," << a.y << " .. " << b.x << "," << b.y;
            }
            d.step();
        }
        EXPECT_GT(vidjeno, 30) << "the badge was seen growing and fading";
    }
}

// The hint button's count badge stays below the board's frame on every screen shape.
TEST(HintBadge, StaysClearOfTheBoard)
{
    InstalirajKonfiguraciju();
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2160}, std::pair{1080, 2340}, std::pair{720, 1280}}) {
        platform::TestDriver d({.width = w, .height = h});
        SingleEkrani::RegistrujSingle(d.engine());
        ASSERT_TRUE(d.load(ImenaEkrana::Single).ok());
        d.step();
        auto dno = [](platform::Element& e) { return e.worldTransform().apply(e.localRect().min).y; };
        auto vrh = [](platform::Element& e) { return e.worldTransform().apply(e.localRect().max()).y; };
        EXPECT_LT(vrh(*d.engine().find("dugmePomoc/pomocBroj")), dno(d.element("slovaCanvas"))) << w << "x" << h;
    }
}

// Assets whose English list is too small for any board of 22 tiles.
class BrokenWordList : public SingleEkran {
protected:
    static const std::filesystem::path& Folder()
    {
        namespace fs = std::filesystem;
        static const fs::path folder = [] {
            const fs::path real = std::getenv("TESSARION_ASSETS");
            const fs::path dir = fs::temp_directory_path() / ("tessarion-broken-list-" + std::to_string(::getpid()));
            fs::create_directories(dir);
            for (const auto& entry : fs::directory_iterator(real))
                if (entry.path().filename() != "bazaEN" && !fs::exists(dir / entry.path().filename()))
                    fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
            std::ofstream(dir / "bazaEN") << "WORD\nMORE\nTREE\n";
            return dir;
        }();
        return folder;
    }
    static platform::TestDriver::Options Ekran()
    {
        platform::TestDriver::Options o;
        o.assets = Folder();
        return o;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(Folder()); }
    BrokenWordList() : SingleEkran(Ekran()) {}
};

TEST_F(BrokenWordList, GoesBackToTheMenuInsteadOfShowingAnEmptyBoard)
{
    Ucitaj();
    d.step(2);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
}

}  // namespace
