// The match message handler on its own (no connection): malformed and hostile payloads are consumed
// without effect, own echoes change nothing but the own-link flag, a third id's payloads nothing at all.
#include "MecFixture.h"

#include "online/MrezniProtivnik.h"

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
