// The match core's round flow against the scripted opponent: scoring, the outcomes, the clock-out wait,
// the next round.
#include "MecFixture.h"

#include "core/DugmeClass.h"
#include "core/Util.h"
#include "platform/Label.h"
#include "platform/Picture.h"

namespace {

using MecRunde = MecEkran;

TEST_F(MecRunde, ThirdWordWithTwelvePointNineSecondsLeftAddsTwelveAndWinsTheRound)
{
    Ucitaj();
    ASSERT_TRUE(m().vrijemeAktivno);
    EXPECT_FALSE(d.element("cekanje").active());
    Nadji(1);
    Nadji(3);
    EXPECT_EQ(protivnik.pogoci, (std::vector<std::pair<int, int>>{{1, Duzina(1)}, {3, Duzina(3)}}));
    EXPECT_EQ(m().pogodjenoJa, 2);
    // The release frame takes one frame time off the clock before the trace is scored.
    Nadji(2, [&] { m().vrijeme = 12.9f + 1.0f / 60; });

    const int rijeci = Duzina(1) + Duzina(2) + Duzina(3);
    EXPECT_EQ(Desifruj(stanje().profil.poeni), rijeci + 12);
    EXPECT_EQ(d.labelText("poeniTxt"), std::to_string(rijeci + 12));
    EXPECT_EQ(protivnik.zavrsio, std::vector<int>{12});
    EXPECT_EQ(stanje().mec.pobjeda, 1);
    EXPECT_EQ(d.labelText("igrac1PobjedeTxt"), "1");
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaRunda);
    EXPECT_TRUE(m().jaZavrsio);
    EXPECT_FALSE(m().vrijemeAktivno);
    EXPECT_TRUE(d.element("svePogodjeno").active());

    // A round result grants nothing and never shows the end button; the next round follows after the
    // result and the review.
    for (int i = 0; i < static_cast<int>((Mec::kDoSledeceRunde + 0.17) * 60); ++i) {
        d.step();
        ASSERT_FALSE(d.element("svePogodjeno/ButtonKraj").active()) << "frame " << i;
    }
    EXPECT_EQ(Desifruj(stanje().profil.coins), 100);
    EXPECT_EQ(stanje().profil.igracXP, 0);
    EXPECT_EQ(veze.spremanja, 0);
    EXPECT_EQ(protivnik.runde, 2);
    EXPECT_EQ(d.labelText("rundaTxt"), "2");
    EXPECT_FALSE(d.element("svePogodjeno").active());
    EXPECT_FALSE(stanje().tabla.rijec1Pog || stanje().tabla.rijec2Pog || stanje().tabla.rijec3Pog);
    EXPECT_FALSE(d.element("rijec1Crta").active());
    EXPECT_TRUE(m().vrijemeAktivno);
    EXPECT_GT(m().vrijeme, 60);
}

struct IstekSlucaj {
    int moje, suparnik;        // words found by the clock-out
    int prije, prijeSuparnik;  // rounds won before it
    Mec::Ishod ishod;
};

// The round won at the clock-out is the match's third or not: the second win of either side goes on to
// the next round, the third ends the match.
TEST_F(MecRunde, ClockOutComparesTheWordsFoundAndTheThirdWinEndsTheMatch)
{
    const IstekSlucaj slucajevi[] = {
        {2, 2, 2, 2, Mec::NerjesenRezultat},
        {2, 1, 0, 0, Mec::PobjedaRunda},
        {2, 1, 1, 2, Mec::PobjedaRunda},
        {2, 1, 2, 2, Mec::PobjedaKraj},
        {0, 1, 0, 0, Mec::IzgubljenRunda},
        {0, 1, 2, 1, Mec::IzgubljenRunda},
        {0, 1, 2, 2, Mec::IzgubljenKraj},
    };
    for (const IstekSlucaj& s : slucajevi) {
        SCOPED_TRACE(testing::Message() << s.moje << " against " << s.suparnik << " at " << s.prije << ":" << s.prijeSuparnik);
        protivnik = {};
        veze = {};
        Ucitaj();
        stanje().mec.pobjeda = s.prije;
        m().pobjedaSuparnik = s.prijeSuparnik;
        int poeni = 0;
        for (int n = 1; n <= s.moje; ++n) {
            Nadji(n);
            poeni += Duzina(n);
        }
        m().vrijeme = 0.5f;
        ASSERT_TRUE(Cekaj([&] { return !protivnik.isteklo.empty(); }, 1));
        EXPECT_EQ(protivnik.isteklo, std::vector<int>{s.moje});
        EXPECT_TRUE(d.element("blokirajEkran").active());
        EXPECT_EQ(d.labelText("vrijemeTxt"), "0");
        // No result until the other clock is out too.
        d.stepSeconds(2);
        EXPECT_EQ(protivnik.gotoveRunde, 0);
        m().SuparnikuIstekloVrijeme(s.suparnik);
        d.stepSeconds(0.2);
        const bool ja = s.ishod == Mec::PobjedaRunda || s.ishod == Mec::PobjedaKraj;
        const bool on = s.ishod == Mec::IzgubljenRunda || s.ishod == Mec::IzgubljenKraj;
        EXPECT_EQ(stanje().mec.vrstaPoruke, s.ishod);
        EXPECT_EQ(stanje().mec.pobjeda, s.prije + ja);
        EXPECT_EQ(m().pobjedaSuparnik, s.prijeSuparnik + on);
        EXPECT_EQ(Desifruj(stanje().profil.poeni), poeni);
        if (s.ishod == Mec::PobjedaKraj || s.ishod == Mec::IzgubljenKraj) {
            EXPECT_EQ(protivnik.mecevi, std::vector<bool>{ja});
            EXPECT_EQ(veze.partije, 1);
            // After the review of the words this player missed.
            ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 6 + PregledRunde::kTrajanje));
            EXPECT_EQ(protivnik.runde, 1) << "no next round after the match";
        } else {
            EXPECT_TRUE(protivnik.mecevi.empty());
            EXPECT_TRUE(Cekaj([&] { return protivnik.runde == 2; }, Mec::kDoSledeceRunde + 0.5));
            EXPECT_EQ(m().runda, 2);
        }
    }
}

TEST_F(MecRunde, OpponentsThirdWinWhileTheOwnClockRunsLosesTheMatchAtOnce)
{
    Ucitaj();
    // Its second win is a round result: the next round follows.
    m().pobjedaSuparnik = 1;
    m().SuparnikZavrsio(20);
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenRunda);
    EXPECT_EQ(d.labelText("igrac2PobjedeTxt"), "2");
    ASSERT_TRUE(Cekaj([&] { return protivnik.runde == 2 && m().vrijemeAktivno; }, Mec::kDoSledeceRunde + 0.5));
    EXPECT_TRUE(protivnik.mecevi.empty());

    Nadji(1);
    m().SuparnikZavrsio(20);
    EXPECT_FALSE(m().vrijemeAktivno);
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenKraj);
    EXPECT_EQ(d.labelText("igrac2PobjedeTxt"), "3");
    EXPECT_EQ(d.labelText("poeniSupTxt"), "40");
    EXPECT_EQ(protivnik.mecevi, std::vector<bool>{false});
    EXPECT_EQ(veze.partije, 1);
    EXPECT_EQ(veze.oglasUcitaj, 1);
    // The words missed traced, experience for a lost match, then the end button; no next round.
    ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 6 + PregledRunde::kTrajanje));
    EXPECT_EQ(protivnik.runde, 2);
    EXPECT_EQ(stanje().profil.igracXP, Duzina(1));
    EXPECT_EQ(d.labelText("dodatakXPTxt"), "XP +" + std::to_string(Duzina(1)));
    EXPECT_EQ(d.element("dodatakXP").position().x, 0);
    EXPECT_FALSE(d.element("dodatakCoins").active());
    EXPECT_EQ(veze.spremanja, 1);
    d.tap("svePogodjeno/ButtonKraj");
    d.step();
    EXPECT_EQ(protivnik.zatvaranja, 1);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
}

// The round ends under the finger: the half-traced word is dropped, no tile stays blue under the result.
TEST_F(MecRunde, TheLosersHalfTracedWordIsDroppedWhenTheRoundEnds)
{
    Ucitaj();
    const std::vector<int> put = PutRijeci(2);
    d.press(Polje(put[0]));
    d.dragTo(Polje(put[1]));
    ASSERT_EQ(m().pracenje.putanja().put().size(), 2u);
    m().SuparnikZavrsio(20);
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenRunda);
    d.step();
    EXPECT_TRUE(m().pracenje.putanja().Prazna());
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(stanje().tabla.dugme[k].obj->color(), PracenjePrsta::bijela) << "tile " << k;
    EXPECT_EQ(d.labelText("rijec2Txt"), Util::ZamjenaSlova(stanje().tabla.rijec2));
    EXPECT_NE(d.label("rijec2Txt").text().find("<size=36></size>"), std::string::npos)
        << "no traced letters highlighted in the word row: " << d.label("rijec2Txt").text();
    d.release();
    EXPECT_FALSE(stanje().tabla.rijec2Pog);
}

TEST_F(MecRunde, OpponentsFindStrikesOnlyItsCopyOfTheWord)
{
    Ucitaj();
    m().SuparnikPogodio(2, 5);
    EXPECT_TRUE(d.element("rijec2SupCrta").active());
    EXPECT_TRUE(d.element("rijec2SupPodloga").active()) << "a found word stays readable on its plate";
    EXPECT_FALSE(d.element("rijec2Crta").active());
    EXPECT_FALSE(d.element("rijec2Podloga").active());
    EXPECT_FALSE(d.element("rijec1SupCrta").active());
    EXPECT_FALSE(stanje().tabla.rijec2Pog);
    EXPECT_EQ(d.labelText("poeniSupTxt"), "5");
    Nadji(2);
    EXPECT_TRUE(stanje().tabla.rijec2Pog);
    EXPECT_TRUE(d.element("rijec2Crta").active());
    EXPECT_TRUE(d.element("rijec2Podloga").active());
}

TEST_F(MecRunde, AfterTheOwnThreeFindsTheOpponentsFindsAndAttacksAreDropped)
{
    Ucitaj();
    Nadji(1);
    Nadji(2);
    Nadji(3);
    ASSERT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaRunda);
    m().SuparnikPogodio(1, 4);
    m().PrimiNapad(Smetnja::Bomba);
    EXPECT_EQ(d.labelText("poeniSupTxt"), "0");
    EXPECT_FALSE(d.element("smetnjaBomba").active());
}

// Both players found their three words before either heard of the other: each screen counts the round
// for both, so that both keep the same counts and end the match at the same round.
struct ObojicaSlucaj {
    int pobjeda, pobjedaSuparnik;  // before the round
    Mec::Ishod ishod;              // after the opponent's "all found"
    std::vector<bool> mecevi;      // match results handed to the opponent side
};

TEST_F(MecRunde, BothFinishingTheRoundCountsItForBoth)
{
    const ObojicaSlucaj slucajevi[] = {
        {0, 0, Mec::PobjedaRunda, {}},
        {1, 2, Mec::IzgubljenKraj, {false}},  // the opponent's third win overtakes the own round win
        {2, 1, Mec::PobjedaKraj, {true}},     // the own third win came first and stands
    };
    for (const ObojicaSlucaj& s : slucajevi) {
        SCOPED_TRACE(std::to_string(s.pobjeda) + ":" + std::to_string(s.pobjedaSuparnik));
        protivnik = {};
        Ucitaj();
        stanje().mec.pobjeda = s.pobjeda;
        m().pobjedaSuparnik = s.pobjedaSuparnik;
        Nadji(1);
        Nadji(2);
        Nadji(3);
        m().SuparnikZavrsio(30);
        m().SuparnikZavrsio(30);  // a repeat counts once
        EXPECT_EQ(stanje().mec.pobjeda, s.pobjeda + 1);
        EXPECT_EQ(m().pobjedaSuparnik, s.pobjedaSuparnik + 1);
        EXPECT_EQ(d.labelText("igrac2PobjedeTxt"), std::to_string(s.pobjedaSuparnik + 1));
        EXPECT_EQ(d.labelText("poeniSupTxt"), "30");
        EXPECT_EQ(stanje().mec.vrstaPoruke, s.ishod);
        EXPECT_EQ(protivnik.mecevi, s.mecevi);
        if (s.ishod == Mec::PobjedaRunda) {
            EXPECT_TRUE(Cekaj([&] { return protivnik.runde == 2; }, Mec::kDoSledeceRunde + 0.5)) << "the next round follows";
        } else {
            ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 6));
            EXPECT_EQ(protivnik.runde, 1) << "no next round after the match";
        }
    }
}

// A clock-out wait still running when the opponent's "all found" decides the round must not act on the
// next round's clock-out count.
TEST_F(MecRunde, ClockOutWaitEndsWithTheRound)
{
    Ucitaj();
    Nadji(1);
    m().vrijeme = 0.1f;
    ASSERT_TRUE(Cekaj([&] { return !protivnik.isteklo.empty(); }, 1));
    m().SuparnikZavrsio(0);
    ASSERT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenRunda);
    ASSERT_TRUE(Cekaj([&] { return protivnik.runde == 2 && m().vrijemeAktivno; }, Mec::kDoSledeceRunde + 0.5));
    m().SuparnikuIstekloVrijeme(0);
    d.stepSeconds(1);
    EXPECT_FALSE(m().rundaOdlucena);
    EXPECT_TRUE(m().vrijemeAktivno);
    EXPECT_EQ(stanje().mec.pobjeda, 0);
    EXPECT_EQ(m().pobjedaSuparnik, 1);
    EXPECT_EQ(protivnik.gotoveRunde, 1);
}

TEST_F(MecRunde, LeaveDialogTellsTheOpponentAndGoesToTheMenu)
{
    Ucitaj();
    d.back();
    ASSERT_TRUE(d.element("izlazakIzIgre").active());
    d.tap("izlazakIzIgre/izlazakNe");
    EXPECT_FALSE(d.element("izlazakIzIgre").active());
    d.tap("izlazDugme");
    d.tap("izlazakIzIgre/izlazakDa");
    d.step();
    EXPECT_EQ(protivnik.izlasci, 1);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
}

TEST_F(MecRunde, AFinishedMatchLeftThroughTheDialogShowsNoAdvertisement)
{
    Ucitaj();
    d.back();
    ASSERT_TRUE(d.element("izlazakIzIgre").active());
    m().pobjedaSuparnik = 2;
    m().SuparnikZavrsio(20);
    EXPECT_EQ(veze.oglasUcitaj, 1);
    veze.oglasSpreman = true;
    d.tap("izlazakIzIgre/izlazakDa");
    d.step();
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
    EXPECT_EQ(veze.oglasPrikazi, 0);
}

TEST_F(MecRunde, NamesAreShownAsPlainText)
{
    stanje().mec.igracSuparnikIme = "<color=red>Boris</color>";
    Ucitaj();
    EXPECT_EQ(d.labelText("igrac2ImeTxt"), "<color=red>Boris</color>");
    EXPECT_EQ(d.labelText("igrac1ImeTxt"), "Ana");
}

}  // namespace
