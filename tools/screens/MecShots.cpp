// Screenshots of the connection notice over a running round (the opponent reconnecting, the own connection
// being restored) and of the online match-end panel's rematch states (offered by the other player, asked and
// waiting, expired) in all five languages, for looking at:
//   build/dev/bin/match_screenshots OUTPUT_DIR [WxH]
// The match connection is a client that never connected: what the panel shows does not depend on it.
// (It sits beside the other screenshot tools, on the match fixture of tests/online.)
#include "MecFixture.h"

#include "hub/NoobHub.h"
#include "localization/Jezik.h"
#include "online/MrezniProtivnik.h"

#include <cstdio>
#include <filesystem>

namespace {

class MecSnimac : public MecEkran {
public:
    MecSnimac(int w, int h, std::filesystem::path izlaz, std::string jezik)
        : MecEkran({.display = platform::DisplayMode::Offscreen, .width = w, .height = h}),
          jezik_(std::move(jezik)),
          izlaz_(std::move(izlaz)),
          oznaka_(std::to_string(w) + "x" + std::to_string(h))
    {
    }
    void TestBody() override {}

    std::unique_ptr<Protivnik> NapraviProtivnika() override { return std::make_unique<MrezniProtivnik>(); }

    void Sve()
    {
        SetUp();
        stanje().tabla.jezik = jezik_;
        Jezik::PostaviJezik(d.engine().resources());
        stanje().mec.igracSuparnikIme = jezik_ == "SR" ? "Лисица" : "Lisica";
        stanje().mec.kartaMeca = "77|ana1|boris2|1|00";
        stanje().veza.server2 = std::make_shared<NoobHub>();
        Ucitaj();
        m().PocniRundu();
        d.stepSeconds(2);
        for (const auto& [kljuc, snimak] : {std::pair{"Multi.ProtivnikSeVraca", "38_protivnik_se_vraca"},
                 std::pair{"Multi.VracamVezu", "39_vracam_vezu"}}) {
            m().ObavijestVeze(stanje().tabla.prevod[kljuc] + " 14 s");
            Snimi(snimak);
        }
        m().ObavijestVeze("");
        stanje().mec.vrstaPoruke = Mec::PobjedaKraj;
        stanje().mec.pobjeda = 3;
        m().mecGotov = true;
        m().svePogodjeno->setActive(true);
        d.stepSeconds(7);
        Snimi("40_revans");
        auto& mrezni = static_cast<MrezniProtivnik&>(m().protivnik());
        mrezni.revans.Primi("Rev|boris2");
        Snimi("41_revans_ponuda");
        mrezni.revans.Odbijen();
        Snimi("42_revans_odbijen");
        stanje().veza.server2.reset();
    }

private:
    void Snimi(const std::string& stanje)
    {
        d.step(2);
        const auto file = izlaz_ / (stanje + "_" + jezik_ + "_" + oznaka_ + ".png");
        if (auto s = d.screenshot(file); !s)
            std::fprintf(stderr, "%s\n", s.error().c_str());
    }

    std::string jezik_;
    std::filesystem::path izlaz_;
    std::string oznaka_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [WxH ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path izlaz = argv[1];
    std::filesystem::create_directories(izlaz);
    int w = 1080, h = 1920;
    if (argc > 2)
        std::sscanf(argv[2], "%dx%d", &w, &h);
    for (const char* jezik : {"EN", "NJ", "FR", "SR", "HR"}) {
        MecSnimac s(w, h, izlaz, jezik);
        s.Sve();
    }
    return 0;
}
