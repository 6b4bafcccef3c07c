// The match message handler on its own (no connection): malformed and hostile payloads are consumed
// without effect, own echoes change nothing but the own-link flag, a third id's payloads nothing at all,
// and the online check's silence count.
#include "MecFixture.h"
#include "RucnaTabla.h"

#include "hub/HubPoruke.h"
#include "hub/NoobHubSlanje.h"
#include "online/MrezniProtivnik.h"

#include <functional>

namespace {

using H = HubPoruke;

class MrezniPoruke : public MecEkran {
protected:
    std::unique_ptr<Protivnik> NapraviProtivnika() override { return std::make_unique<MrezniProtivnik>(); }
    MrezniProtivnik& p() { return static_cast<MrezniProtivnik&>(m().protivnik()); }

    // What a payload may change: both scores, both win counts, the round state, the board and the words.
    struct Snimak {
        std::string poeniSup, pobjedeSup, rijec1, tabla;
        std::vector<int> put1;
        bool vrijemeAktivno, isteklo, napustio, bomba, primioPocetak;
        // Compares every member in turn, so a field added to the struct is covered without further
        // work here, provided Snimi fills it.
        bool operator==(const Snimak&) const = default;
    };
    Snimak Snimi()
    {
        std::string tabla;
        for (int k = 1; k <= 25; ++k)
            tabla += d.labelText(Polje(k) + "/Text");
        return {d.labelText("poeniSupTxt"), d.labelText("igrac2PobjedeTxt"), stanje().tabla.rijec1, tabla,
            stanje().tabla.putRijeci1, m().vrijemeAktivno, m().vrijemeSuparnikIsteklo, d.element("protivnikNapustio").active(),
            d.element("smetnjaBomba").active(), p().primioPocetak};
    }
};

TEST_F(MrezniPoruke, MalformedPayloadsChangeNothing)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    m().PocniRundu();
    const std::vector<int> put = stanje().tabla.putRijeci1;
    std::string predaleko;
    for (int i = 0; i < static_cast<int>(put.size()); ++i)
        predaleko += "|" + std::to_string(i == 1 ? 26 : put[i]);
    std::string nePut;
    for (int i = 0; i < static_cast<int>(put.size()); ++i)
        nePut += "|" + std::to_string(i == 0 ? put[0] : put[0]);
    const std::string slucajevi[] = {
        "",
        "Pog",
        "Pog|boris2",
        "Pog|boris2|5",
        "Pog|boris2|pet|2",
        "Pog|boris2|5|x",
        "PogSve|boris2",
        "PogSve|boris2|x",
        "VrIst|boris2|7",
        "VrIst|boris2",
        "Start|boris2|A|B",
        "Start|boris2||B|C",
        "Start|boris2|ABC|DEFGHIJKLM|NOPQRSTUV",
        "Start|boris2|ABCDEFGHIJ|KLMNOP|QRSTUV",
        "Start|boris2|ABCDEFG|HIJKLMN|OPQRS",
        "Start2|boris2|ABCDEFGHIJKLMNOPQRSTUVWX",
        "Start2|boris2",
        "Start3|boris2" + predaleko,
        "Start3|boris2" + nePut,
        "Start3|boris2|1",
        "Zzz|boris2|1|2",
        "|||||",
        "Pocni",
    };
    const Snimak prije = Snimi();
    for (const std::string& s : slucajevi) {
        p().Primi(s);
        d.step();
        ASSERT_TRUE(Snimi() == prije) << '"' << s << '"';
    }
}

TEST_F(MrezniPoruke, OwnEchoesChangeNothingButTheOwnTu)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    m().PocniRundu();
    const Snimak prije = Snimi();
    for (const char* s : {"Pog|ana1|5|2", "PogSve|ana1|30", "IsBmb|ana1", "Izl|ana1", "VrIst|ana1|3", "Pocni|ana1",
             "Start|ana1|X|Y|Z"}) {
        p().Primi(s);
        d.step();
        ASSERT_TRUE(Snimi() == prije) << s;
    }
    p().jaOnline = p().protivnikOnline = false;
    p().Primi("Tu|ana1");
    EXPECT_TRUE(p().jaOnline);
    EXPECT_FALSE(p().protivnikOnline);
    p().Primi("Tu|boris2");
    EXPECT_TRUE(p().protivnikOnline);
}

TEST_F(MrezniPoruke, AThirdSendersPayloadsAreConsumedWithoutEffect)
{
    // Each payload moves the match when the opponent sends it, and nothing when a third id does. The
    // finds are sound claims: word 2 with its points once its tiles could have been traced, "all found"
    // after the opponent's three finds. This side draws the boards, so each round has its words at once.
    stanje().mec.igracStrana = true;
    for (const char* s : {"Pog|%|@2|2", "PogSve|%|30", "IsBmb|%", "Izl|%|0", "PrOd|%", "VrIst|%|3", "Pocni|%", "Tu|%"}) {
        SCOPED_TRACE(s);
        Ucitaj();
        const auto od = [&](const std::string& id) {
            std::string poruka = s;
            poruka.replace(poruka.find('%'), 1, id);
            if (const std::size_t at = poruka.find('@'); at != std::string::npos)
                poruka.replace(at, 2, std::to_string(Duzina(poruka[at + 1] - '0')));
            return poruka;
        };
        m().PocniRundu();
        Cekaj([] { return false; }, 4);
        if (H::Kod(s) == H::PogSve)
            for (int n = 1; n <= 3; ++n)
                p().Primi("Pog|boris2|" + std::to_string(Duzina(n)) + "|" + std::to_string(n));
        p().protivnikOnline = false;
        const Snimak prije = Snimi();
        p().Primi(od("zora"));
        d.step();
        ASSERT_TRUE(Snimi() == prije);
        ASSERT_FALSE(p().protivnikOnline);
        p().Primi(od("boris2"));
        d.step();
        EXPECT_TRUE(!(Snimi() == prije) || p().protivnikOnline);
    }
}

// The online check every 2 s of run time, fed here by hand: the own "Tu" comes back while `ja` says so, the
// opponent's arrives while `on` says so. The silence count starts at the first check without the opponent
// and ends the match at the first check that finds it more than 20 s old; any answer before restarts it.
// From 4 s of silence on, the notice over the board says whose connection is being restored and the seconds
// left.
TEST_F(MrezniPoruke, SilenceOfMoreThanTwentySecondsEndsTheMatchAndAnAnswerRestartsTheCount)
{
    struct Slucaj {
        const char* opis;
        std::function<bool(double)> ja, on;
        const char* panel;
        double kada;            // run time of the check that ends the match
        const char* obavijest;  // the notice's translation key meanwhile
    };
    const auto uvijek = [](double) { return true; };
    const Slucaj slucajevi[] = {
        // The last answer comes at 9 s: the count starts at the check at 12 s and is 22 s old at 34 s.
        {"silent after 9 s", uvijek, [](double t) { return t < 9; }, "protivnikNapustio", 34, "Multi.ProtivnikSeVraca"},
        // Silent from the start, then answering from 13 s to 19 s: the count of the first silence (from 2 s)
        // is dropped, the next one starts at the check at 22 s.
        {"answers from 13 s to 19 s", uvijek, [](double t) { return t >= 13 && t < 19; }, "protivnikNapustio", 44,
            "Multi.ProtivnikSeVraca"},
        // The own "Tu" stops coming back too: the own link is down.
        {"own link down at 9 s", [](double t) { return t < 9; }, [](double t) { return t < 9; }, "greskaUKonekciji",
            34, "Multi.VracamVezu"},
    };
    stanje().tabla.prevod["Multi.ProtivnikSeVraca"] = "Opponent reconnecting…";
    stanje().tabla.prevod["Multi.VracamVezu"] = "Restoring the connection…";
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(s.opis);
        Ucitaj();
        m().PocniRundu();
        p().provjeraInterneta = [] { return ProvjeraInterneta::Gotova(NoobHubSlanje::oznakaInterneta); };
        const double pocetak = d.engine().time().realTime();
        double kraj = -1;
        std::vector<std::string> obavijesti;
        for (int i = 0; i < 100 * 60 && kraj < 0; ++i) {
            const double t = d.engine().time().realTime() - pocetak;
            if (s.ja(t))
                p().Primi("Tu|ana1");
            if (s.on(t))
                p().Primi("Tu|boris2");
            d.step();
            // The notices of the last silence (an answer hides the notice and restarts the count).
            if (!d.element("obavijestVeze").active()) {
                if (!d.element(s.panel).active())
                    obavijesti.clear();
            } else if (obavijesti.empty() || obavijesti.back() != d.labelText("obavijestVezeTxt")) {
                obavijesti.push_back(d.labelText("obavijestVezeTxt"));
            }
            if (d.element(s.panel).active())
                kraj = d.engine().time().realTime() - pocetak;
        }
        EXPECT_NEAR(kraj, s.kada, 0.5);
        EXPECT_FALSE(d.element(std::string(s.panel) == "protivnikNapustio" ? "greskaUKonekciji" : "protivnikNapustio").active());
        EXPECT_FALSE(m().vrijemeAktivno);
        EXPECT_FALSE(d.element("obavijestVeze").active()) << "the panel takes its place";
        // Counting down a second at a time, in the player's language.
        ASSERT_GE(obavijesti.size(), 10u);
        const std::string kljuc = stanje().tabla.prevod.at(s.obavijest);
        for (std::size_t k = 0; k < obavijesti.size(); ++k) {
            EXPECT_EQ(obavijesti[k].rfind(kljuc + " ", 0), 0u) << obavijesti[k];
            if (k > 0)
                EXPECT_EQ(std::stoi(obavijesti[k].substr(kljuc.size() + 1)) + 1,
                    std::stoi(obavijesti[k - 1].substr(kljuc.size() + 1)));
        }
        EXPECT_EQ(obavijesti.back(), kljuc + " 0 s");
    }
}

TEST_F(MrezniPoruke, ADecidedMatchWatchesNoSilence)
{
    Ucitaj();
    m().mecGotov = true;  // its end panel is up; the opponent has gone on
    bool obavijest = false;
    for (int i = 0; i < 30 * 60; ++i) {
        d.step();
        obavijest = obavijest || d.element("obavijestVeze").active();
    }
    EXPECT_FALSE(obavijest);
    EXPECT_FALSE(d.element("protivnikNapustio").active());
    EXPECT_FALSE(d.element("greskaUKonekciji").active());
}

TEST_F(MrezniPoruke, AnOpponentWhoGaveUpOnThisPlayersSilenceLeavesItTheLoss)
{
    Ucitaj();
    m().PocniRundu();
    p().provjeraInterneta = [] { return ProvjeraInterneta::Gotova(NoobHubSlanje::oznakaInterneta); };
    p().Primi("Izl|boris2|T");
    EXPECT_TRUE(d.element("greskaUKonekciji").active());
    EXPECT_FALSE(d.element("protivnikNapustio").active()) << "no win for the one who was away";
    EXPECT_EQ(d.labelText("greskaUKonekcijiTxt"), MrezniProtivnik::serverNedostupan);
}

TEST_F(MrezniPoruke, OpponentLeavingShowsThePanelAtOnce)
{
    for (const char* kod : {"Izl|boris2|0", "PrOd|boris2"}) {
        SCOPED_TRACE(kod);
        Ucitaj();
        m().PocniRundu();
        // No frame is stepped after Primi, so both the panel and the stopped clock must come from
        // the call itself.
        p().Primi(kod);
        EXPECT_TRUE(d.element("protivnikNapustio").active());
        EXPECT_FALSE(m().vrijemeAktivno);
    }
}

}  // namespace

class MrezniPocetak : public MrezniPoruke {
protected:
    void Ucitaj(bool generator)
    {
        stanje().mec.igracStrana = generator;
        MrezniPoruke::Ucitaj();
        p().provjeraInterneta = [] { return ProvjeraInterneta::Gotova(NoobHubSlanje::oznakaInterneta); };
    }
    // The generator's half of a round start as the other side receives it.
    void PosaljiTablu(const RucnaTabla& t, const std::vector<std::string>& start2)
    {
        p().Primi("Start|boris2|" + t.rijeci[0] + "|" + t.rijeci[1] + "|" + t.rijeci[2]);
        for (const std::string& s : start2)
            p().Primi("Start2|boris2|" + s);
        p().Primi("Start3|boris2" + RucnaTabla::Polja(t.putevi[0]));
        p().Primi("Start4|boris2" + RucnaTabla::Polja(t.putevi[1]));
        p().Primi("Start5|boris2" + RucnaTabla::Polja(t.putevi[2]));
    }
    double Sada() { return d.engine().time().gameTime(); }
    // Steps until the connection-error panel shows; the game seconds that took, or -1 after `sekundi`.
    double DoGreske(double sekundi)
    {
        const double od = Sada();
        return Cekaj([&] { return d.element("greskaUKonekciji").active(); }, sekundi) ? Sada() - od : -1;
    }
};

// The other side receives a board and then all the generator would send once it had "Sinh1" ("Sinh2",
// "Pocni"): a round starts only on the whole board; on any other the stalled start ends the match with
// the connection-error panel when the deadline of the board's step runs out.
TEST_F(MrezniPocetak, ARoundStartsOnlyOnAWholeBoard)
{
    struct Slucaj {
        const char* opis;
        std::function<void(RucnaTabla&)> pokvari;
        std::vector<std::string> start2;  // empty: the board's own letters
    };
    const Slucaj slucajevi[] = {
        {"whole", [](RucnaTabla&) {}, {}},
        // G also on tile 25, so that the letters still spell the word along a path that jumps.
        {"not a chain", [](RucnaTabla& t) { t.slova[24] = 'G'; t.putevi[0].back() = 25; }, {}},
        {"tile 26", [](RucnaTabla& t) { t.putevi[0].back() = 26; }, {}},
        {"tile 0", [](RucnaTabla& t) { t.putevi[2].front() = 0; }, {}},
        {"tile -9", [](RucnaTabla& t) { t.putevi[1][3] = -9; }, {}},
        // Two words with the same letters on the same tiles.
        {"overlapping", [](RucnaTabla& t) { t.rijeci[1] = t.rijeci[0]; t.putevi[1] = t.putevi[0]; }, {}},
        {"wrong letters", [](RucnaTabla& t) { std::ranges::reverse(t.putevi[0]); }, {}},
        {"path too short", [](RucnaTabla& t) { t.putevi[2].pop_back(); }, {}},
        {"short Start2", [](RucnaTabla&) {}, {"ABCDEFGHIJKLMNOPQRSTUVWX"}},
        {"long Start2", [](RucnaTabla& t) { t.slova += "Z"; }, {}},
        {"Start2 of 30", [](RucnaTabla& t) { t.slova += "ZZZZZ"; }, {}},
        // A refused Start2 after a sound one leaves no board in place, neither that one nor an older.
        {"sound then short Start2", [](RucnaTabla&) {}, {RucnaTabla::Slova(), "ABCDEFG"}},
    };
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(s.opis);
        const bool cijela = std::string_view(s.opis) == "whole";
        RucnaTabla t;
        s.pokvari(t);
        Ucitaj(false);
        stanje().tabla.putRijeci1 = {9, 9, 9};
        PosaljiTablu(t, s.start2.empty() ? std::vector<std::string>{t.slova} : s.start2);
        const double od = Sada();
        p().Primi("Sinh2|boris2");
        p().Primi("Pocni|boris2");
        Cekaj([&] { return m().vrijemeAktivno; }, 1);
        ASSERT_EQ(m().vrijemeAktivno, cijela);
        if (cijela) {
            EXPECT_EQ(stanje().tabla.putRijeci3, t.putevi[2]);
            EXPECT_EQ(d.labelText(Polje(6) + "/Text"), "J");
            EXPECT_EQ(stanje().tabla.rijec2, "HIJKLMN");
            continue;
        }
        EXPECT_TRUE(stanje().tabla.putRijeci1.empty()) << "the last round's paths are gone";
        EXPECT_TRUE(d.element("cekanje").active());
        const double kraj = DoGreske(12);
        ASSERT_GT(kraj, 0) << "no hang";
        EXPECT_NEAR(Sada() - od, MrezniProtivnik::rokKoraka, 0.35);
        EXPECT_FALSE(m().igraSpremna);
        EXPECT_EQ(d.labelText("greskaUKonekcijiTxt"), MrezniProtivnik::serverNedostupan);
    }
}

// Each step of the round start, in both roles, is due within the deadline of the step before: five game
// seconds after each step the next is still awaited, and the deadline runs out ten seconds after the last.
TEST_F(MrezniPocetak, EachStartStepHasItsDeadline)
{
    RucnaTabla t;
    const auto tabla = [&] { PosaljiTablu(t, {t.slova}); };
    struct Slucaj {
        const char* opis;
        bool generator;
        std::vector<std::function<void()>> koraci;
    };
    const Slucaj slucajevi[] = {
        {"generator, no PrStart", true, {}},
        {"generator, no Sinh1", true, {[&] { p().Primi("PrStart|boris2"); }}},
        {"generator, no Pocni", true, {[&] { p().Primi("PrStart|boris2"); }, [&] { p().Primi("Sinh1|boris2"); }}},
        {"other side, no Start", false, {}},
        {"other side, no board", false, {[&] { p().Primi("Start|boris2|" + t.rijeci[0] + "|" + t.rijeci[1] + "|" + t.rijeci[2]); }}},
        {"other side, no Sinh2", false, {tabla}},
        {"other side, no Pocni", false, {tabla, [&] { p().Primi("Sinh2|boris2"); }}},
    };
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(s.opis);
        Ucitaj(s.generator);
        for (const auto& korak : s.koraci) {
            Cekaj([] { return false; }, 5);
            ASSERT_FALSE(d.element("greskaUKonekciji").active());
            korak();
        }
        const double kraj = DoGreske(12);
        EXPECT_NEAR(kraj, MrezniProtivnik::rokKoraka, 0.35);
        EXPECT_FALSE(m().vrijemeAktivno);
    }
}

// Steps out of turn are consumed without effect: the generator takes no board, the other side starts no
// round on a "Sinh2" it did not ask for, and no "Start" replaces the board of a round in play.
TEST_F(MrezniPocetak, StepsOutOfTurnChangeNothing)
{
    RucnaTabla t;
    Ucitaj(true);
    const Tabla mr = m().mr;
    const std::string r1 = stanje().tabla.rijec1;
    PosaljiTablu(t, {t.slova});
    p().Primi("Sinh1|boris2");
    p().Primi("Pocni|boris2");
    Cekaj([] { return false; }, 1);
    EXPECT_EQ(stanje().tabla.rijec1, r1);
    EXPECT_EQ(m().mr, mr);
    EXPECT_FALSE(m().vrijemeAktivno) << "Sinh1 before PrStart starts nothing";

    Ucitaj(false);
    p().Primi("Sinh2|boris2");
    p().Primi("Pocni|boris2");
    Cekaj([] { return false; }, 1);
    EXPECT_FALSE(m().vrijemeAktivno);
    PosaljiTablu(t, {t.slova});
    p().Primi("Sinh2|boris2");
    ASSERT_TRUE(Cekaj([&] { return m().vrijemeAktivno; }, 1));
    p().Primi("Start|boris2|WXYABCD|EFGHIJK|LMNOPQRS");
    EXPECT_EQ(stanje().tabla.rijec1, t.rijeci[0]);
    EXPECT_EQ(stanje().tabla.putRijeci1, t.putevi[0]);
}

// The opponent's claims in a running round on the generator's board: each is checked against the words
// and the round's clock before it counts.
class MrezniTvrdnje : public MrezniPoruke {
protected:
    void SetUp() override
    {
        MrezniPoruke::SetUp();
        stanje().mec.igracStrana = true;
        Ucitaj();
        m().PocniRundu();
    }
    double Sekunde() { return d.engine().time().realTime() - m().pocetakRunde; }
    // Steps until `t` game seconds of the round have passed.
    void Do(double t)
    {
        Cekaj([&] { return Sekunde() >= t; }, t + 1);
    }
    static std::string Pog(int poeni, int rijec)
    {
        return "Pog|boris2|" + std::to_string(poeni) + "|" + std::to_string(rijec);
    }
    // The three sound finds, each when its tiles could have been traced.
    void TriPogotka(double od)
    {
        for (int n = 1; n <= 3; ++n) {
            Do(od + n);
            p().Primi(Pog(Duzina(n), n));
        }
    }
    using R = ProvjeraPogodaka::Razlog;
};

TEST_F(MrezniTvrdnje, SoundClaimsCount)
{
    TriPogotka(1);
    EXPECT_EQ(m().poeniSuparnik, 22);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(d.element("rijec" + std::to_string(n) + "SupCrta").active()) << n;
    // The bonus may exceed the whole seconds this clock has left by one (the clocks start apart).
    const int bonus = static_cast<int>(ProvjeraPogodaka::sekundiRunde - Sekunde()) + 1;
    p().Primi("PogSve|boris2|" + std::to_string(bonus));
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenRunda);
    EXPECT_EQ(m().poeniSuparnik, 22 + bonus);
    EXPECT_TRUE(p().provjera().odbijeni().empty());
}

// The opponent plays on while this application is paused: what it found meanwhile is read at the resume,
// against the time that really passed.
TEST_F(MrezniTvrdnje, FindsMadeDuringThisPlayersPauseAreNotTooEarly)
{
    d.pause();
    for (int i = 0; i < 5 * 60; ++i)
        d.step();
    d.resume();
    for (int n = 1; n <= 3; ++n)
        p().Primi(Pog(Duzina(n), n));
    p().Primi("PogSve|boris2|55");
    EXPECT_TRUE(p().provjera().odbijeni().empty());
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenRunda);
}

// The bonus is judged by when the claim can have been sent: right when it arrives on a link that kept
// talking, but as early as the opponent was last heard when it comes at the end of a stall (a reconnection
// delivers what was held back).
TEST_F(MrezniTvrdnje, ABonusHeldBackByAStalledLinkIsNotTooLarge)
{
    for (const bool zastoj : {true, false}) {
        SCOPED_TRACE(zastoj ? "after a stall" : "on a talking link");
        SetUp();
        TriPogotka(1);
        const int bonus = static_cast<int>(ProvjeraPogodaka::sekundiRunde - Sekunde());
        for (int i = 0; i < 6; ++i) {
            Do(Sekunde() + 1);
            if (!zastoj)
                p().Primi("Tu|boris2");
        }
        p().Primi("Tu|boris2");
        p().Primi("PogSve|boris2|" + std::to_string(bonus));
        EXPECT_EQ(p().provjera().odbijeni().empty(), zastoj);
        EXPECT_EQ(stanje().mec.vrstaPoruke == Mec::IzgubljenRunda, zastoj);
    }
}

TEST_F(MrezniTvrdnje, ImpossibleClaimsAreDroppedAndCounted)
{
    struct Slucaj {
        const char* opis;
        // Sound claims first, then the impossible one at `kada` seconds of the round.
        std::function<void()> prije;
        double kada;
        std::function<std::string()> tvrdnja;
        R razlog;
    };
    const auto nista = [] {};
    const Slucaj slucajevi[] = {
        {"wrong points", nista, 3, [] { return Pog(Duzina(1) + 1, 1); }, R::PogresniPoeni},
        {"fewer points", nista, 3, [] { return Pog(Duzina(2) - 1, 2); }, R::PogresniPoeni},
        {"negative points", nista, 3, [] { return Pog(-3, 1); }, R::PogresniPoeni},
        {"word already struck", [&] { Do(2); p().Primi(Pog(Duzina(3), 3)); }, 3, [] { return Pog(Duzina(3), 3); },
            R::VecPogodjena},
        {"word 4", nista, 3, [] { return Pog(5, 4); }, R::NepoznataRijec},
        {"word 0", nista, 3, [] { return Pog(5, 0); }, R::NepoznataRijec},
        {"first find too early", nista, 0.1, [] { return Pog(Duzina(1), 1); }, R::Prerano},
        // The second find counts the first one's tiles too.
        {"second find too early", [&] { Do(0.15 * Duzina(1) + 0.05); p().Primi(Pog(Duzina(1), 1)); },
            0, [] { return Pog(Duzina(2), 2); }, R::Prerano},
        {"all found without three finds", [&] { Do(2); p().Primi(Pog(Duzina(1), 1)); }, 5,
            [] { return std::string("PogSve|boris2|50"); }, R::Nepotpuno},
        {"bonus above the time left", [&] { TriPogotka(1); }, 5, [] { return std::string("PogSve|boris2|58"); },
            R::PogresanBonus},
        {"negative bonus", [&] { TriPogotka(1); }, 5, [] { return std::string("PogSve|boris2|-1"); },
            R::PogresanBonus},
        {"clock-out count above the finds", [&] { Do(2); p().Primi(Pog(Duzina(2), 2)); }, 3,
            [] { return std::string("VrIst|boris2|3"); }, R::PogresanBroj},
    };
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(s.opis);
        SetUp();
        s.prije();
        Do(s.kada);
        ASSERT_TRUE(p().provjera().odbijeni().empty());
        const int poeni = m().poeniSuparnik;
        const std::string pobjede = d.labelText("igrac2PobjedeTxt");
        std::array<bool, 3> crte{};
        for (int n = 0; n < 3; ++n)
            crte[n] = m().rijecSupCrta[n]->element().active();
        p().Primi(s.tvrdnja());
        d.step();
        EXPECT_EQ(p().provjera().odbijeni(), std::vector<R>{s.razlog});
        EXPECT_EQ(m().poeniSuparnik, poeni);
        EXPECT_EQ(d.labelText("igrac2PobjedeTxt"), pobjede);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(m().rijecSupCrta[n]->element().active(), crte[n]) << n;
        EXPECT_NE(stanje().mec.vrstaPoruke, Mec::IzgubljenRunda);
        EXPECT_TRUE(veze.prijave.empty());
    }
    // A wrong clock-out count does not hold up the round: the finds believed stand for it.
    EXPECT_TRUE(m().vrijemeSuparnikIsteklo);
    EXPECT_EQ(m().pogodjenoSuparnik, 1);
}

TEST_F(MrezniTvrdnje, TheThirdDroppedClaimWinsTheMatchAndReportsIt)
{
    Do(3);
    p().Primi(Pog(Duzina(1) + 2, 1));
    p().Primi(Pog(Duzina(2), 2));
    p().Primi(Pog(Duzina(2), 2));
    EXPECT_FALSE(m().mecGotov) << "two dropped claims, the match goes on";
    EXPECT_EQ(m().poeniSuparnik, Duzina(2));
    p().Primi(Pog(5, 7));
    EXPECT_TRUE(m().mecGotov);
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaKraj);
    EXPECT_EQ(veze.prijave, std::vector<std::string>{"poeni,ponovo,rijec"});
    EXPECT_EQ(veze.poeni, (std::vector<std::pair<TabelaPoena, int>>{{TabelaPoena::Mec, 1}}));
    // Nothing the opponent claims afterwards counts or reports again.
    p().Primi(Pog(Duzina(3), 3));
    p().Primi("PogSve|boris2|40");
    p().Primi(Pog(1, 1));
    Cekaj([] { return false; }, 1);
    EXPECT_EQ(m().poeniSuparnik, Duzina(2));
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaKraj);
    EXPECT_EQ(veze.prijave.size(), 1u);
}
