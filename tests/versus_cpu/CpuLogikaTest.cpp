// The computer opponent on a stepped engine with a scripted random source: its waits by strength, its
// attacks and their limits, its reactions to ice, earthquake and bomb, and the application pause.
#include "versus_cpu/CpuLogika.h"

#include "core/Stanje.h"
#include "core/TestRandom.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "support/TestDriver.h"

#include <gtest/gtest.h>

#include <optional>

#include <vector>

namespace {

// A match for the computer to play: a round clock of 61 s and records of what the computer did, each
// with the run time it happened at.
class Domacin : public platform::Component, public CpuPartija {
public:
    struct Nalaz {
        double vrijeme;
        int rijec;
    };

    ScriptedRandom random;
    CpuLogika cpu{*this, random};
    int pogodjenoJa = 0;
    float vrijeme = 61;
    bool vrijemeAktivno = false;
    std::vector<Nalaz> nalazi;
    std::vector<int> poeniVremena;
    std::vector<Smetnja> napadi;
    int vrijemePauza = 0;

    void NovaRunda()
    {
        vrijeme = 61;
        vrijemeAktivno = true;
        startRoutine(cpu.Rutina(engine().time()), "CpuLogika");
    }
    std::vector<int> Rijeci() const
    {
        std::vector<int> r;
        for (const Nalaz& n : nalazi)
            r.push_back(n.rijec);
        return r;
    }

    void update() override
    {
        if (vrijemeAktivno)
            vrijeme -= static_cast<float>(engine().time().deltaTime());
    }
    void onPause() override { vrijemePauza = static_cast<int>(engine().time().realTime()); }
    void onResume() override { cpu.NakonPauze(static_cast<int>(engine().time().realTime()) - vrijemePauza); }

    int PogodjenoJa() const override { return pogodjenoJa; }
    float Vrijeme() const override { return vrijeme; }
    void CpuPogodioRijec(int rijec) override { nalazi.push_back({engine().time().realTime(), rijec}); }
    void CpuPogodioSve(int bonus) override
    {
        vrijemeAktivno = false;
        poeniVremena.push_back(bonus);
    }
    void CpuIspalio(Smetnja s) override { napadi.push_back(s); }
};

class CpuLogikaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stanje().mec.LevelCPU = 1;
        stanje().mec.tipIgre = 2;
    }

    // Starts a round a quarter second into the run, so that the computer's ticks fall at 0.25, 0.75,
    // 1.25 ... s of run time, half way between the whole seconds it counts, and each Tik() below covers
    // exactly one tick.
    void Pocni(int level, int tip)
    {
        stanje().mec.LevelCPU = level;
        stanje().mec.tipIgre = tip;
        mec.cpu.DodijeliSmetnje(level);
        d.step(15);
        NovaRunda();
    }
    void NovaRunda()
    {
        mec.NovaRunda();
        d.step(15);
    }
    void Tik(int n = 1) { d.stepSeconds(0.5 * n); }
    // Steps until the run time reaches `sekunde` (a whole or half second, between ticks).
    void Do(double sekunde)
    {
        while (d.engine().time().realTime() < sekunde - 1e-6)
            Tik();
    }
    double Sada() { return d.engine().time().realTime(); }

    platform::TestDriver d;
    Domacin& mec = d.engine().root().addChild("Mec").add<Domacin>();
    ScriptedRandom& random = mec.random;
};

TEST_F(CpuLogikaTest, Strength1FindsAWordAfterEachWaitOfTenToFourteenSecondsAndWinsAnUnplayedRound)
{
    struct Slucaj {
        int wait;
        int swap0, swap1;
        std::vector<int> rijeci;
        std::vector<double> vremena;
    };
    const Slucaj slucajevi[] = {
        {10, 0, 1, {1, 2, 3}, {11.25, 22.25, 33.25}},
        {14, 2, 2, {3, 1, 2}, {15.25, 30.25, 45.25}},
    };
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(s.wait);
        mec.nalazi.clear();
        mec.poeniVremena.clear();
        random.then(s.wait).then(s.swap0).then(s.swap1);
        random.then(s.wait, 3);  // a new wait after every find, the last one included
        Pocni(1, 2);
        const double pocetak = Sada() - 0.5;
        // Nothing in the first ten seconds even with the shortest wait.
        Do(pocetak + 10.5);
        EXPECT_TRUE(mec.nalazi.empty());
        Do(pocetak + 50);

        EXPECT_EQ(mec.Rijeci(), s.rijeci);
        ASSERT_EQ(mec.nalazi.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(mec.nalazi[i].vrijeme - pocetak, s.vremena[i], 0.02) << "find " << i + 1;
        // The third find wins the round well before its 61 s are up, and the computer stops.
        EXPECT_EQ(mec.poeniVremena.size(), 1u);
        EXPECT_FALSE(mec.cpu.CPU_Aktivan);
        EXPECT_FALSE(mec.routineRunning("CpuLogika"));
        EXPECT_EQ(random.left(), 0u);
    }
}

TEST_F(CpuLogikaTest, ThirdWordWithTwentyPointNineSecondsLeftGivesTwentySecondsOfBonus)
{
    // Classic at strength 5 (its attack delay is drawn all the same): finds at 4.25, 8.25, 12.25 s.
    random.then(3).then(3).then(0).then(1).then(3, 3);
    Pocni(5, 1);
    Do(12);
    mec.vrijeme = 20.9f;
    Tik();
    EXPECT_EQ(mec.nalazi.size(), 3u);
    EXPECT_EQ(mec.poeniVremena, std::vector<int>{20});
}

TEST_F(CpuLogikaTest, TheTickOfItsThirdWordFiresNoAttack)
{
    // Strength 5, attack delay 9: chances from 10.75 s on; finds at 4.25, 8.25 and 12.25 s.
    random.then(9).then(3).then(0).then(1).then(3, 2);
    Pocni(5, 2);
    Do(10.5);
    random.real(0.9f, 3);
    Do(12);
    random.then(3);  // only the new wait: the round is over, the attack step is skipped
    Tik();
    EXPECT_EQ(mec.poeniVremena.size(), 1u);
    EXPECT_TRUE(mec.napadi.empty());
    EXPECT_EQ(random.left(), 0u);
}

// The strength table: each strength draws its waits between finds (and, if it attacks, its attack delay)
// from its own range; strengths 1 to 3, and every strength in a classic match, never attack.
TEST_F(CpuLogikaTest, EachStrengthDrawsItsOwnWaitsAndNoneAttacksBelowFourOrInAClassicMatch)
{
    using Raspon = std::pair<int, int>;
    struct Slucaj {
        int level, tip;
        Raspon cekanje;                // the wait between finds, whole seconds, both ends drawn
        std::optional<Raspon> odgoda;  // the attack delay of an attacking strength
    };
    const Slucaj slucajevi[] = {
        {1, 2, {10, 14}, {}},
        {2, 2, {7, 11}, {}},
        {3, 2, {6, 9}, {}},
        {4, 1, {5, 7}, Raspon{8, 14}},
        {5, 1, {3, 5}, Raspon{3, 9}},
    };
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(testing::Message() << "strength " << s.level << ", type " << s.tip);
        mec.napadi.clear();
        mec.nalazi.clear();
        mec.cpu.CPU_Aktivan = false;
        Tik();
        const std::size_t prije = random.ranges().size();
        // Integers only: an attack chance drawn as a real would break the script.
        if (s.odgoda)
            random.then(s.odgoda->second);
        const int wait = s.cekanje.second;
        random.then(wait).then(0).then(1).then(wait, 3);
        mec.pogodjenoJa = 2;
        Pocni(s.level, s.tip);
        Tik(120);
        ASSERT_EQ(mec.nalazi.size(), 3u);
        EXPECT_TRUE(mec.napadi.empty());
        EXPECT_EQ(random.left(), 0u);

        std::vector<Raspon> rasponi;
        if (s.odgoda)
            rasponi.push_back(*s.odgoda);
        rasponi.insert(rasponi.end(), {s.cekanje, {0, 2}, {1, 2}, s.cekanje, s.cekanje, s.cekanje});
        EXPECT_EQ(std::vector<Raspon>(random.ranges().begin() + static_cast<std::ptrdiff_t>(prije), random.ranges().end()),
            rasponi);
    }
}

// Strength 5 may attack once the player has found a word, strength 4 once the player has found two.
TEST_F(CpuLogikaTest, StrengthsFourAndFiveAttackOnceWithOneChanceInFiveAfterThePlayersWords)
{
    struct Slucaj {
        int level, odgoda, wait;
        int rijeci;  // the player's words that open the chance
        int broj;    // attacks of each kind in the match
    };
    for (const Slucaj s : {Slucaj{5, 9, 5, 1, 5}, Slucaj{4, 14, 7, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << "strength " << s.level);
        mec.napadi.clear();
        mec.nalazi.clear();
        mec.pogodjenoJa = 0;
        mec.cpu.CPU_Aktivan = false;
        Tik();
        random.then(s.odgoda).then(s.wait).then(0).then(1);
        Pocni(s.level, 2);
        // Before the player's words, and while the round is young, no chance is drawn at all.
        Tik(2);
        mec.pogodjenoJa = s.rijeci - 1;
        Tik();
        EXPECT_EQ(random.left(), 0u);

        mec.pogodjenoJa = s.rijeci;
        random.real(0.2f);  // not below one in five
        Tik();
        random.real(0.9f);
        Tik();
        EXPECT_TRUE(mec.napadi.empty());
        random.real(0.19f).then(3);
        Tik();
        EXPECT_EQ(mec.napadi, std::vector<Smetnja>{Smetnja::Zemljotres});
        EXPECT_EQ(mec.cpu.CPU_brojZemljotres, s.broj - 1);
        EXPECT_EQ(mec.cpu.CPU_brojBombi, s.broj);

        // The rest of the round: finds only, no further attack chance.
        random.then(s.wait, 3);
        Tik(60);
        EXPECT_EQ(mec.napadi.size(), 1u);
        EXPECT_EQ(mec.nalazi.size(), 3u);
        EXPECT_EQ(random.left(), 0u);
    }
}

TEST_F(CpuLogikaTest, Strength5AttacksOnceTheRoundIsOlderThanItsDrawnDelay)
{
    random.then(3).then(5).then(0).then(1);
    Pocni(5, 2);
    // 60 minus the whole seconds left must exceed 3: not yet with 57.0 s left (4 s of play) ...
    Do(4.5);
    EXPECT_EQ(random.left(), 0u);
    // ... but at the next tick, with 56.5 s left.
    random.real(0.1f).then(1);
    Tik();
    EXPECT_EQ(mec.napadi, std::vector<Smetnja>{Smetnja::Bomba});
    EXPECT_EQ(random.left(), 0u);
}

TEST_F(CpuLogikaTest, AnExhaustedKindFiresNothingAndALaterTickMayDrawAnother)
{
    random.then(3).then(5).then(0).then(1);
    Pocni(5, 2);
    mec.cpu.CPU_brojBombi = 0;
    mec.pogodjenoJa = 1;
    random.real(0.0f).then(1);
    Tik();
    EXPECT_TRUE(mec.napadi.empty());
    EXPECT_TRUE(mec.cpu.mozeIspaljivatiSmetnje);
    random.real(0.0f).then(2);
    Tik();
    EXPECT_EQ(mec.napadi, std::vector<Smetnja>{Smetnja::Led});
    EXPECT_EQ(mec.cpu.CPU_brojLed, 4);
}

TEST_F(CpuLogikaTest, FiveAttacksOfEachKindInAMatchAndThenNoMore)
{
    constexpr Smetnja kVrste[] = {Smetnja::Bomba, Smetnja::Led, Smetnja::Zemljotres};
    mec.pogodjenoJa = 1;
    stanje().mec.tipIgre = 2;
    stanje().mec.LevelCPU = 5;
    mec.cpu.DodijeliSmetnje(5);
    std::vector<Smetnja> ocekivano;
    // Each round fires at its first tick, which runs as the round starts.
    for (int runda = 0; runda < 15; ++runda) {
        const int vrsta = runda % 3 + 1;
        random.then(3).then(5).then(0).then(1).real(0.0f).then(vrsta);
        mec.cpu.CPU_Aktivan = false;  // the previous round's outcome
        Tik();
        NovaRunda();
        ocekivano.push_back(kVrste[vrsta - 1]);
    }
    EXPECT_EQ(mec.napadi, ocekivano);
    EXPECT_EQ(mec.cpu.CPU_brojBombi + mec.cpu.CPU_brojLed + mec.cpu.CPU_brojZemljotres, 0);

    mec.cpu.CPU_Aktivan = false;
    Tik();
    random.then(3).then(5).then(0).then(1).real(0.0f).then(1);
    NovaRunda();
    for (int vrsta : {2, 3}) {
        random.real(0.0f).then(vrsta);
        Tik();
    }
    EXPECT_EQ(mec.napadi.size(), 15u);
    EXPECT_EQ(random.left(), 0u);
}

TEST_F(CpuLogikaTest, IceFreezesTheComputerForTenSecondsAndPostponesItsFindByTen)
{
    random.then(10).then(0).then(1);  // first find due at 11.25 s
    Pocni(1, 2);
    Do(9);
    mec.cpu.CPU_Smetnja_Led = true;  // seen by the tick at 9.25 s, frozen for 20 more ticks
    Do(19);
    EXPECT_TRUE(mec.cpu.CPU_Pauza);
    Do(19.5);
    EXPECT_FALSE(mec.cpu.CPU_Pauza);
    Do(21);
    EXPECT_TRUE(mec.nalazi.empty());
    EXPECT_FALSE(mec.cpu.CPU_Smetnja_Led);
    random.then(10);
    Tik();
    ASSERT_EQ(mec.nalazi.size(), 1u);
    EXPECT_NEAR(mec.nalazi[0].vrijeme, 21.25, 0.02);
}

TEST_F(CpuLogikaTest, EarthquakeJustBeforeAFindFreezesForFiveSecondsThenStartsAFullWait)
{
    random.then(10).then(0).then(1);  // first find due at 11.25 s
    Pocni(1, 2);
    Do(10.5);
    mec.cpu.CPU_Smetnja_Zemljotres = true;  // seen by the tick at 10.75 s, frozen for 10 more ticks
    Do(15.5);
    EXPECT_TRUE(mec.cpu.CPU_Pauza);
    Do(16);
    EXPECT_FALSE(mec.cpu.CPU_Pauza);
    EXPECT_EQ(mec.cpu.pocetnoVrijeme, 15);
    Do(26);
    EXPECT_TRUE(mec.nalazi.empty());
    random.then(10);
    Tik();
    ASSERT_EQ(mec.nalazi.size(), 1u);
    EXPECT_NEAR(mec.nalazi[0].vrijeme, 26.25, 0.02);
}

TEST_F(CpuLogikaTest, BombAfterTheSecondFindStopsTheComputerAtTwoWordsWhenItHits)
{
    struct Slucaj {
        float sansa;
        std::size_t nalaza;
    };
    for (const Slucaj s : {Slucaj{0.49f, 2}, Slucaj{0.5f, 3}}) {
        SCOPED_TRACE(s.sansa);
        mec.nalazi.clear();
        mec.cpu.CPU_Aktivan = false;
        Tik();
        // Classic at strength 5, waits of 3 s: finds due every 4 s from the round's start.
        random.then(3).then(3).then(0).then(1).then(3, 2);
        Pocni(5, 1);
        const double pocetak = Sada() - 0.5;
        Do(pocetak + 9);
        ASSERT_EQ(mec.nalazi.size(), 2u);
        mec.cpu.CPU_Smetnja_Bomba = true;
        random.real(s.sansa);
        Tik();
        // Due again at 12.25 s and every 4 s after: a blocked computer still draws its new waits.
        random.then(3, s.nalaza == 2 ? 5 : 1);
        Do(pocetak + 30);
        EXPECT_EQ(mec.nalazi.size(), s.nalaza);
        EXPECT_EQ(mec.cpu.CPU_Aktivan, s.nalaza == 2);
        EXPECT_EQ(random.left(), 0u);
    }
}

TEST_F(CpuLogikaTest, PausedSecondsDoNotCountTowardsTheComputersWait)
{
    random.then(10).then(0).then(1);  // first find due at 11.25 s of play
    Pocni(1, 2);
    Do(5);
    d.pause();
    d.stepSeconds(30);
    d.resume();
    EXPECT_EQ(mec.cpu.pocetnoVrijeme, 30);
    Do(41);  // 11 s of play
    EXPECT_TRUE(mec.nalazi.empty());
    random.then(10);
    Tik();
    ASSERT_EQ(mec.nalazi.size(), 1u);
    EXPECT_NEAR(mec.nalazi[0].vrijeme, 41.25, 0.02);
}

TEST_F(CpuLogikaTest, AStrengthOutsideOneToFiveLeavesTheComputerIdle)
{
    for (int level : {0, 6, -1}) {
        SCOPED_TRACE(level);
        mec.pogodjenoJa = 1;
        Pocni(level, 2);  // no draw at all: the script is empty
        EXPECT_FALSE(mec.cpu.CPU_Aktivan);
        EXPECT_FALSE(mec.routineRunning("CpuLogika"));
        mec.cpu.CPU_Smetnja_Bomba = true;  // the player's attacks have nothing to act on
        Tik(130);
        EXPECT_TRUE(mec.nalazi.empty());
        EXPECT_TRUE(mec.napadi.empty());
        EXPECT_EQ(mec.cpu.CPU_brojBombi, 0);
    }
}

}  // namespace
