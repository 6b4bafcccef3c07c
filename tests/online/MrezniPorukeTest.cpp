// The match message handler on its own (no connection): malformed and hostile payloads are consumed
// without effect, own echoes change nothing but the own-link flag, a third id's payloads nothing at all,
// and the online check's silence count.
#include "MecFixture.h"

#include "hub/NoobHubSlanje.h"
#include "online/MrezniProtivnik.h"

#include <functional>

namespace {

class MrezniPoruke : public MecEkran {
protected:
    std::unique_ptr<Protivnik> NapraviProtivnika() override { return std::make_unique<MrezniProtivnik>(); }
    MrezniProtivnik& p() { return static_cast<MrezniProtivnik&>(m().protivnik()); }

    // What a payload may change: both scores, both win counts, the round state, the board and the words.
    struct Snimak {
        std::string poeniSup, pobjedeSup, rijec1, tabla;
        std::vector<int> put1;
        bool vrijemeAktivno, isteklo, napustio, bomba, primioPocetak;
        bool operator==(const Snimak&) const = default;
    };
    Snimak Snimi()
    {
        std::string tabla;
        for (int k = 1; k <= 25; ++k)
            tabla += d.labelText(Polje(k) + "/Text");
        return {d.labelText("poeniSupTxt"), d.labelText("igrac2PobjedeTxt"), Globals::rijec1, tabla,
            Globals::putRijeci1, m().vrijemeAktivno, m().vrijemeSuparnikIsteklo, d.element("protivnikNapustio").active(),
            d.element("smetnjaBomba").active(), p().primioPocetak};
    }
};

TEST_F(MrezniPoruke, MalformedPayloadsChangeNothing)
{
    Globals::igracStrana = true;
    Ucitaj();
    m().PocniRundu();
    const std::vector<int> put = Globals::putRijeci1;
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
        "Pog|boris2|5|4",
        "Pog|boris2|5|0",
        "Pog|boris2|-3|1",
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
    Globals::igracStrana = true;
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
    // Each payload moves the match when the opponent sends it, and nothing when a third id does.
    for (const char* s : {"Pog|%|5|2", "PogSve|%|30", "IsBmb|%", "Izl|%|0", "PrOd|%", "VrIst|%|3", "Pocni|%", "Tu|%"}) {
        SCOPED_TRACE(s);
        const auto od = [&](const std::string& id) {
            std::string poruka = s;
            return poruka.replace(poruka.find('%'), 1, id);
        };
        Ucitaj();
        m().PocniRundu();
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
    Globals::prevod["Multi.ProtivnikSeVraca"] = "Opponent reconnecting…";
    Globals::prevod["Multi.VracamVezu"] = "Restoring the connection…";
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(s.opis);
        Ucitaj();
        p().provjeraInterneta = [] { return std::string(NoobHubSlanje::oznakaInterneta); };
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
        const std::string kljuc = Globals::prevod.at(s.obavijest);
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
    p().provjeraInterneta = [] { return std::string(NoobHubSlanje::oznakaInterneta); };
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
        p().Primi(kod);
        EXPECT_TRUE(d.element("protivnikNapustio").active());
        EXPECT_FALSE(m().vrijemeAktivno);
    }
}

}  // namespace
