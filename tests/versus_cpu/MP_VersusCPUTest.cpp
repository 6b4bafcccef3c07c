// The screen "MP_VersusCPU": the match core against the computer on a stepped engine, the computer's
// random draws scripted where its timing matters, and the rewards of the result panel.
#include "online/MecFixture.h"

#include "core/Konst.h"
#include "core/TestRandom.h"
#include "hub/NoobHub.h"
#include "platform/Picture.h"
#include "versus_cpu/AutoIgracCPU.h"
#include "versus_cpu/MP_VersusCPU.h"
#include "versus_cpu/ZavrsiliSteNivoCPU.h"

namespace {

// Plays rounds and whole matches against the computer and checks the outcome in the match core, in
// Globals and on the panels. UcitajCpu hands over strength and type and loads the screen, whose
// factory then builds the opponent around the source izvor points at, so a test that scripts the
// draws sets izvor and fills skripta first. After that the test steps the engine, often through
// Cekaj, which waits for a condition up to a limit. Globals outlive a load, so a test that loads
// repeatedly clears what it waits on.
class VersusCpu : public MecEkran {
protected:
    void SetUp() override
    {
        MecEkran::SetUp();
        // The factory runs when the screen is loaded, not here, so it reads izvor as it stands at
        // that moment. The match and the recorder go to the new Mec, while veze stays in the
        // fixture where the tests can read it.
        d.engine().screens().add(ImenaEkrana::MPVersusCPU, {.layout = Mec::kLayout, .build = {}, .controller = [this] {
                                                                return std::make_unique<Mec>(std::make_unique<MP_VersusCPU>(*izvor), std::make_unique<ZabiljezeneVeze>(veze));
                                                            }});
    }

    // Pripremi comes before the load because the factory itself passes no strength or type to
    // MP_VersusCPU. A failed ASSERT leaves only this helper, so the calling test still runs on.
    void UcitajCpu(int level, int tip)
    {
        MP_VersusCPU::Pripremi(level, tip);
        auto s = d.load(ImenaEkrana::MPVersusCPU);
        ASSERT_TRUE(s.ok()) << s.error();
        d.step();
    }
    // The cast is unchecked; it holds because SetUp builds the Mec of this screen around an
    // MP_VersusCPU.
    MP_VersusCPU& vs() { return static_cast<MP_VersusCPU&>(m().protivnik()); }
    CpuLogika& cpu() { return vs().cpu; }
    // Joins the texts of tiles 1 to 25 in order, so two layouts of the board can be compared as
    // one string.
    static std::string Slova()
    {
        std::string s;
        for (int k = 1; k <= 25; ++k)
            s += PracenjePrsta::Dugme(k).objText->plainText();
        return s;
    }

    // The computer draws from the script where a test fixes its timing, else from a seeded source.
    SeededRandom seeded{7};
    // A left() of zero at the end of a test shows that the computer made all the draws the script
    // foresaw.
    ScriptedRandom skripta;
    // Has to be switched before UcitajCpu, since a later change does not reach an opponent already
    // built.
    RandomSource* izvor = &seeded;
};

TEST_F(VersusCpu, StartShowsTheComputerAsTheOpponentAndGivesItsAttacksByStrength)
{
    // Strength, then the stock of each kind of attack: five at strength 5, three at 4, none at 3
    // and 1.
    const std::pair<int, int> slucajevi[] = {{5, 5}, {4, 3}, {3, 0}, {1, 0}};
    for (const auto& [level, broj] : slucajevi) {
        SCOPED_TRACE(level);
        UcitajCpu(level, 2);
        EXPECT_EQ(cpu().CPU_brojBombi, broj);
        EXPECT_EQ(cpu().CPU_brojLed, broj);
        EXPECT_EQ(cpu().CPU_brojZemljotres, broj);
        EXPECT_EQ(d.labelText("igrac2ImeTxt"), "CPU");
        EXPECT_EQ(d.labelText("igrac2LevelTxt"), std::to_string(level));
        EXPECT_EQ(d.element("igrac2Slika").get<platform::Picture>()->image(), MP_VersusCPU::kSlika);
        EXPECT_TRUE(d.element("funPanel").active());
        EXPECT_TRUE(m().vrijemeAktivno);
        EXPECT_TRUE(cpu().CPU_Aktivan);
        EXPECT_FALSE(d.element("blokirajEkran").active());
    }
    // Type 1 is Classic, where the panel stays hidden even at the strength with the largest stock.
    UcitajCpu(5, 1);
    EXPECT_FALSE(d.element("funPanel").active());
}

TEST_F(VersusCpu, ComputersThirdWordWithTwentyPointNineLeftWinsItTheRoundAndNoSideMarksTheOthersWords)
{
    izvor = &skripta;
    // Strength 5 in Classic, words in the order 1, 2, 3, a find every 4 s.
    skripta.then(3).then(3).then(0).then(1).then(3, 3);
    UcitajCpu(5, 1);
    Nadji(1);
    ASSERT_TRUE(Cekaj([&] { return m().pogodjenoSuparnik == 2; }, 10));
    // The player's find did not take word 1 from the computer; its finds mark nothing for the player.
    EXPECT_TRUE(d.element("rijec1SupCrta").active());
    EXPECT_FALSE(stanje().tabla.rijec2Pog);
    // Its third find is due at 12 s of run time.
    ASSERT_TRUE(Cekaj([&] { return d.engine().time().realTime() > 11.9; }, 5));
    m().vrijeme = 20.9f;
    ASSERT_TRUE(Cekaj([&] { return stanje().mec.vrstaPoruke == Mec::IzgubljenRunda; }, 0.5));

    const int rijeci = Duzina(1) + Duzina(2) + Duzina(3);
    EXPECT_EQ(m().poeniSuparnik, rijeci + 20);
    EXPECT_EQ(d.labelText("poeniSupTxt"), std::to_string(rijeci + 20));
    EXPECT_EQ(m().pobjedaSuparnik, 1);
    EXPECT_EQ(d.labelText("igrac2PobjedeTxt"), "1");
    EXPECT_EQ(Desifruj(stanje().profil.poeni), Duzina(1));
    EXPECT_TRUE(stanje().tabla.rijec1Pog);
    EXPECT_FALSE(stanje().tabla.rijec2Pog || stanje().tabla.rijec3Pog);
    EXPECT_FALSE(m().vrijemeAktivno);
    EXPECT_FALSE(cpu().CPU_Aktivan);
    EXPECT_EQ(skripta.left(), 0u);
}

TEST_F(VersusCpu, ComputersThirdWordDuringATraceStopsTheClockAndTheReleaseScoresNothing)
{
    izvor = &skripta;
    skripta.then(3).then(3).then(0).then(1).then(3, 3);
    UcitajCpu(5, 1);
    ASSERT_TRUE(Cekaj([&] { return m().pogodjenoSuparnik == 2; }, 10));
    const std::vector<int> put = PutRijeci(3);
    Nadji(3, [&] { ASSERT_TRUE(Cekaj([&] { return stanje().mec.vrstaPoruke == Mec::IzgubljenRunda; }, 5)); });
    EXPECT_FALSE(stanje().tabla.rijec3Pog);
    EXPECT_EQ(Desifruj(stanje().profil.poeni), 0);
    // The trace was dropped when the round ended: nothing stays highlighted under the result.
    for (int k : put)
        EXPECT_EQ(PracenjePrsta::Dugme(k).obj->color(), PracenjePrsta::bijela) << "tile " << k;

    skripta.then(3).then(3).then(0).then(1);  // the next round's computer
    d.stepSeconds(Mec::kDoSledeceRunde + 0.1);
    EXPECT_EQ(m().runda, 2);
    for (int k : put)
        EXPECT_EQ(PracenjePrsta::Dugme(k).obj->color(), PracenjePrsta::bijela) << "tile " << k;
}

TEST_F(VersusCpu, TheReviewTracesTheWordsThePlayerMissedInOrderWithTheComputersSeconds)
{
    izvor = &skripta;
    // Strength 5 in Classic, words in the order 1, 2, 3, a find every 4 s: the computer wins the round.
    skripta.then(3).then(3).then(0).then(1).then(3, 3);
    UcitajCpu(5, 1);
    d.stepSeconds(1);
    Nadji(2);
    ASSERT_TRUE(Cekaj([&] { return stanje().mec.vrstaPoruke == Mec::IzgubljenRunda; }, 15));
    ASSERT_EQ(m().runde().size(), 1u);
    const ZapisRunde& z = m().runde()[0];
    EXPECT_EQ(z.rijeci[1].ja, 1);
    EXPECT_EQ(z.rijeci[0].ja, -1);
    EXPECT_EQ(z.rijeci[2].ja, -1);
    EXPECT_GE(z.rijeci[0].suparnik, 3);
    EXPECT_LT(z.rijeci[0].suparnik, z.rijeci[1].suparnik);
    EXPECT_LT(z.rijeci[1].suparnik, z.rijeci[2].suparnik);

    // Word 1, then word 3, each over its own tiles; never word 2.
    const PregledRunde& pregled = *d.element("pregledRunde").get<PregledRunde>();
    std::vector<int> prikazane;
    skripta.then(3).then(3).then(0).then(1);  // the next round's computer
    for (int i = 0; i < static_cast<int>((Mec::kDoSledeceRunde + 0.1) * 60); ++i) {
        if (pregled.trenutna() >= 0 && (prikazane.empty() || prikazane.back() != pregled.trenutna())) {
            prikazane.push_back(pregled.trenutna());
            for (int k : z.rijeci[pregled.trenutna()].put)
                EXPECT_NE(PracenjePrsta::Dugme(k).obj->color(), PracenjePrsta::bijela) << "tile " << k;
        }
        d.step();
    }
    EXPECT_EQ(prikazane, (std::vector<int>{0, 2}));
    EXPECT_EQ(m().runda, 2);
}

TEST_F(VersusCpu, TimeOutComparesTheWordsFoundThisRound)
{
    struct Slucaj {
        int moje, racunar;
        Mec::Ishod ishod;
        int pobjeda, pobjedaSuparnik;
    };
    const Slucaj slucajevi[] = {
        {2, 2, Mec::NerjesenRezultat, 0, 0},
        {2, 1, Mec::PobjedaRunda, 1, 0},
        {0, 2, Mec::IzgubljenRunda, 0, 1},
    };
    izvor = &skripta;
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(std::to_string(s.moje) + " against " + std::to_string(s.racunar));
        stanje().mec.vrstaPoruke = 0;
        skripta.then(3).then(3).then(0).then(1).then(3, s.racunar);
        UcitajCpu(5, 1);
        ASSERT_TRUE(Cekaj([&] { return m().pogodjenoSuparnik == s.racunar; }, 10));
        for (int n = 1; n <= s.moje; ++n)
            Nadji(n);
        const int poeni = Desifruj(stanje().profil.poeni);
        m().vrijeme = 0.5f;
        ASSERT_TRUE(Cekaj([&] { return stanje().mec.vrstaPoruke != 0; }, 1));
        EXPECT_EQ(stanje().mec.vrstaPoruke, s.ishod);
        EXPECT_EQ(stanje().mec.pobjeda, s.pobjeda);
        EXPECT_EQ(m().pobjedaSuparnik, s.pobjedaSuparnik);
        EXPECT_EQ(Desifruj(stanje().profil.poeni), poeni);  // no time bonus at a time-out
        EXPECT_FALSE(cpu().CPU_Aktivan);
        skripta.then(3).then(3).then(0).then(1);
        d.stepSeconds(Mec::kDoSledeceRunde + 0.1);
        EXPECT_EQ(m().runda, 2);
        EXPECT_EQ(skripta.left(), 0u);
    }
}

TEST_F(VersusCpu, PlayersIceFreezesTheComputerAndCostsOneFromTheStock)
{
    UcitajCpu(1, 2);
    d.tap("dugmeLed");
    EXPECT_EQ(Desifruj(stanje().profil.stanjeLed), 1);
    EXPECT_EQ(d.labelText("brojLed"), "1");
    EXPECT_EQ(veze.spremanja, 1);
    EXPECT_TRUE(d.element("blokirajSmetnje").active());
    d.stepSeconds(0.5);
    EXPECT_TRUE(cpu().CPU_Pauza);
    d.stepSeconds(10.5);
    EXPECT_FALSE(cpu().CPU_Pauza);
}

TEST_F(VersusCpu, ComputersAttackShowsItsPanelOnThePlayersBoard)
{
    izvor = &skripta;
    skripta.then(3).then(5).then(0).then(1);
    UcitajCpu(5, 2);
    Nadji(1);  // before its next tick: attacks are allowed from now on
    // The draws for its next tick, queued only now because the find above has to come first. With
    // them it uses ice, and its stock falls from 5 to 4.
    skripta.real(0.1f).then(2);
    d.stepSeconds(0.5);
    EXPECT_TRUE(d.element("smetnjaLed").active());
    EXPECT_EQ(cpu().CPU_brojLed, 4);
    // The permission is used up by the one attack, so a second one needs a new one.
    EXPECT_FALSE(cpu().mozeIspaljivatiSmetnje);
    EXPECT_EQ(skripta.left(), 0u);
}

TEST_F(VersusCpu, ThirtySecondsOfPauseDelayTheComputerAsMuchAndLayTheSameWordsOutAfresh)
{
    izvor = &skripta;
    skripta.then(10).then(0).then(1);  // strength 1: its first find due 11 s after the start
    UcitajCpu(1, 2);
    d.stepSeconds(5);
    const std::string rijec1 = stanje().tabla.rijec1, slova = Slova();
    const float vrijeme = m().vrijeme;
    d.pause();
    d.stepSeconds(30);
    d.resume();
    EXPECT_TRUE(m().vrijemeAktivno);
    EXPECT_FLOAT_EQ(m().vrijeme, vrijeme);
    EXPECT_EQ(stanje().tabla.rijec1, rijec1);
    EXPECT_NE(Slova(), slova);

    d.stepSeconds(5.5);  // 11 s of play
    EXPECT_EQ(m().pogodjenoSuparnik, 0);
    skripta.then(10);
    ASSERT_TRUE(Cekaj([&] { return m().pogodjenoSuparnik == 1; }, 1.5));
    EXPECT_NEAR(m().vrijeme, 61 - 11, 1.0);
}

TEST_F(VersusCpu, PresenceIsPolledEverySecondClosedForAPauseAndReopenedAfterIt)
{
    stanje().veza.server = std::make_shared<NoobHub>();  // never connected: the recorded calls stand for it
    stanje().veza.serverPovezan = true;
    UcitajCpu(1, 2);
    d.stepSeconds(2.1);
    EXPECT_EQ(veze.prijem, 3) << "at once, then every second";
    d.pause();
    EXPECT_EQ(veze.zatvaranja, 1);
    EXPECT_FALSE(stanje().veza.serverPovezan);
    d.stepSeconds(3);
    veze.povezivanjeUspijeva = true;
    d.resume();
    EXPECT_EQ(veze.povezivanja, 1);
    EXPECT_TRUE(stanje().veza.serverPovezan);
    d.stepSeconds(1.5);
    EXPECT_GE(veze.prijem, 4);
    stanje().veza.server.reset();
    stanje().veza.serverPovezan = false;
}

TEST_F(VersusCpu, AStrengthOutsideOneToFiveLeavesTheComputerIdleAndThePlayerWinsAtTheTimeOut)
{
    izvor = &skripta;  // empty: an idle computer draws nothing
    UcitajCpu(0, 2);
    EXPECT_FALSE(cpu().CPU_Aktivan);
    Nadji(2);
    m().vrijeme = 0.5f;
    ASSERT_TRUE(Cekaj([&] { return stanje().mec.vrstaPoruke != 0; }, 1));
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaRunda);
    EXPECT_EQ(m().pogodjenoSuparnik, 0);
}

// The way in from the real menu's mode picker is the end-to-end test's; here the match starts directly.
TEST_F(VersusCpu, DemoPlayerPlaysAFunMatchAgainstStrength5ToTheEndAndBackToTheMenu)
{
    izvor = &RandomSource::shared();
    UcitajCpu(5, 2);
    AutoIgracCPU& igrac = AutoIgracCPU::Pokreni(d.engine(), 5, 5);
    int napadiRacunara = 0, runde = 0;
    const auto prati = [&] {
        // Its attacks are given to it as the screen starts.
        if (d.engine().screenName() != ImenaEkrana::MPVersusCPU || !m().igraSpremna)
            return;
        const CpuLogika& c = cpu();
        napadiRacunara = std::max(napadiRacunara, 15 - c.CPU_brojBombi - c.CPU_brojLed - c.CPU_brojZemljotres);
        runde = m().runda;
    };
    ASSERT_TRUE(Cekaj([&] { prati(); return igrac.mecevi() == 1 && d.engine().screenName() == ImenaEkrana::GlavniMeni; }, 900));

    EXPECT_GE(runde, 3);
    EXPECT_GT(igrac.napadi(), 0) << "the player attacked";
    EXPECT_GT(napadiRacunara, 0) << "the computer attacked";
    EXPECT_EQ(Desifruj(stanje().profil.stanjeBomba) + Desifruj(stanje().profil.stanjeLed) + Desifruj(stanje().profil.stanjeZemljotres),
        6 - igrac.napadi());
    // The rewards of the match's end, whichever way it went.
    const bool pobijedio = stanje().mec.pobjeda == 3;
    EXPECT_GT(stanje().profil.igracXP, 0);
    EXPECT_EQ(Desifruj(stanje().profil.coins), pobijedio ? 100 + Desifruj(Konst::dodajCoinsCPU5()) : 100);
    EXPECT_GE(veze.spremanja, igrac.napadi() + 1);
}

TEST(ZavrsiliSteNivoCPU, CoinsByStrengthAndExperienceDividedByIt)
{
    // No fixture runs here, so the configuration behind the Konst getters has to be installed by
    // hand.
    InstalirajKonfiguraciju();
    struct Slucaj {
        int level;
        const char* oznaka;
        const std::string& (*coins)();
        int xp;
    };
    // The experience is 83 divided by 4, 3, 2, 1 and 1 as the strength rises, fractions dropped:
    // 83 / 4 = 20.75 gives 20 and 83 / 2 = 41.5 gives 41.
    const Slucaj slucajevi[] = {
        {1, "+5", &Konst::dodajCoinsCPU1, 20},
        {2, "+8", &Konst::dodajCoinsCPU2, 27},
        {3, "+12", &Konst::dodajCoinsCPU3, 41},
        {4, "+16", &Konst::dodajCoinsCPU4, 83},
        {5, "+20", &Konst::dodajCoinsCPU5, 83},
    };
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(s.level);
        const Protivnik::Nagrada n = ZavrsiliSteNivoCPU::Nagrada(s.level, 83);
        EXPECT_EQ(n.oznaka, s.oznaka);
        EXPECT_EQ(n.coins, e.DecryptInt(s.coins()));
        // The shipped configuration pays what the badge promises.
        EXPECT_EQ(n.oznaka, "+" + std::to_string(n.coins));
        EXPECT_EQ(n.xp, s.xp);
    }
    // The nearest values on either side of the range; both give an empty badge and no reward.
    for (int level : {0, 6}) {
        const Protivnik::Nagrada n = ZavrsiliSteNivoCPU::Nagrada(level, 83);
        EXPECT_EQ(n.oznaka, "");
        EXPECT_EQ(n.coins, 0);
        EXPECT_EQ(n.xp, 0);
    }
}

class VersusCpuRezultat : public VersusCpu {
protected:
    // Plays the match to a won end with `poeni` match points against an idle-enough computer.
    void Pobijedi(int level, int poeni)
    {
        UcitajCpu(level, 2);
        stanje().mec.pobjeda = 2;
        Nadji(1);
        Nadji(2);
        Nadji(3);
        ASSERT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaKraj);
        stanje().profil.poeni = platform::ValueEncryptor::build().EncryptInt(poeni);
        ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 7));
    }
};

TEST_F(VersusCpuRezultat, AWonMatchGivesTheStrengthsCoinsAndItsShareOfThePoints)
{
    struct Slucaj {
        int level;
        const char* oznaka;
        const std::string& (*coins)();
        int xp;
    };
    for (const Slucaj& s : {Slucaj{1, "+5", &Konst::dodajCoinsCPU1, 20}, Slucaj{5, "+20", &Konst::dodajCoinsCPU5, 83}}) {
        SCOPED_TRACE(s.level);
        PostaviIgrace();
        veze = {};
        Pobijedi(s.level, 83);
        EXPECT_EQ(d.labelText("dodatakCoinsTxt"), s.oznaka);
        EXPECT_EQ(Desifruj(stanje().profil.coins), 100 + Desifruj(s.coins()));
        EXPECT_EQ(stanje().profil.igracXP, s.xp);
        EXPECT_EQ(d.labelText("dodatakXPTxt"), "XP +" + std::to_string(s.xp));
        EXPECT_EQ(d.element("dodatakCoins").position().x, -102);
        EXPECT_TRUE(d.element("dodatakXP").active());
        EXPECT_GE(veze.spremanja, 1);
        EXPECT_TRUE(veze.poeni.empty());  // no score for the backend in this mode
    }
}

TEST_F(VersusCpuRezultat, ALostMatchGivesAllThePointsAsExperienceAndNoCoins)
{
    UcitajCpu(1, 2);
    m().pobjedaSuparnik = 2;
    cpu().CPU_KolikoPogodio = 2;
    cpu().CpuPogodioRijec();
    ASSERT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenKraj);
    stanje().profil.poeni = platform::ValueEncryptor::build().EncryptInt(83);
    // After the review of the three words the player missed.
    ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 7 + PregledRunde::kTrajanje));
    EXPECT_EQ(stanje().profil.igracXP, 83);
    EXPECT_EQ(Desifruj(stanje().profil.coins), 100);
    EXPECT_FALSE(d.element("dodatakCoins").active());
    EXPECT_EQ(d.element("dodatakXP").position().x, 0);
}

TEST_F(VersusCpuRezultat, AGuestWinGetsTheCoinsOnACentredBadgeOnly)
{
    stanje().profil.ulogovanKaoGost = true;
    Pobijedi(3, 83);
    EXPECT_EQ(d.labelText("dodatakCoinsTxt"), "+12");
    EXPECT_EQ(Desifruj(stanje().profil.coins), 100 + Desifruj(Konst::dodajCoinsCPU3()));
    EXPECT_EQ(d.element("dodatakCoins").position().x, 0);
    EXPECT_FALSE(d.element("dodatakXP").active());
    EXPECT_EQ(stanje().profil.igracXP, 0);
}

TEST_F(VersusCpuRezultat, AWinReachingTheThresholdShowsTheLevelUpPictureAndAddsTheBonus)
{
    stanje().profil.igracXP = 3390;
    stanje().tabla.jezik = "HR";
    Pobijedi(4, 83);
    EXPECT_EQ(stanje().profil.igracLevel, 4);
    EXPECT_TRUE(d.element("osvojenLevel").active());
    EXPECT_EQ(d.element("osvojenLevel").get<platform::Picture>()->image(), "osvojen_level_HR");
    EXPECT_EQ(Desifruj(stanje().profil.coins),
        100 + Desifruj(Konst::dodajCoinsCPU4()) + Desifruj(Konst::osvojenLevelNagrada()));
}

TEST_F(VersusCpuRezultat, AWinAgainstAStrengthOutsideOneToFiveAddsNothing)
{
    const std::string oznaka = "+0";
    UcitajCpu(0, 2);
    d.label("dodatakCoinsTxt").setText(oznaka);
    stanje().mec.pobjeda = 2;
    Nadji(1);
    Nadji(2);
    Nadji(3);
    ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 7));
    EXPECT_EQ(d.labelText("dodatakCoinsTxt"), oznaka);
    EXPECT_EQ(Desifruj(stanje().profil.coins), 100);
    EXPECT_EQ(stanje().profil.igracXP, 0);
}

}  // namespace
