// Screenshots of the round's review and the summary of the rounds, for looking at: a match round's review
// over the board, the match end with its summary and the report question, and single player's review at
// game over with the last board's words.
//   build/dev/bin/review_screenshots OUTPUT_DIR [WxH] [LANGUAGE ...]   (default 1080x1920, EN and SR)
// The match connection is a client that never connected; the opponent's messages are handed to the
// screen as the hub would deliver them.
#include "MecFixture.h"

#include "hub/NoobHub.h"
#include "localization/Jezik.h"
#include "online/MrezniProtivnik.h"
#include "platform/Button.h"
#include "single/PregledMeca.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

struct Izlaz {
    std::filesystem::path mapa;
    std::string jezik, oznaka;
    void Snimi(platform::TestDriver& d, const std::string& stanje) const
    {
        d.step(2);
        const auto file = mapa / (stanje + "_" + jezik + "_" + oznaka + ".png");
        if (auto s = d.screenshot(file); !s)
            std::fprintf(stderr, "%s\n", s.error().c_str());
    }
};

class MecPregled : public MecEkran {
public:
    MecPregled(int w, int h, Izlaz izlaz) : MecEkran({.display = platform::DisplayMode::Offscreen, .width = w, .height = h}),
                                            izlaz_(std::move(izlaz)) {}
    void TestBody() override {}
    std::unique_ptr<Protivnik> NapraviProtivnika() override { return std::make_unique<MrezniProtivnik>(); }
    MrezniProtivnik& p() { return static_cast<MrezniProtivnik&>(m().protivnik()); }

    // Steps `sekundi` while the other side keeps saying it is there (its "Tu" every second).
    void Korak(double sekundi)
    {
        for (double t = 0; t < sekundi; t += 1) {
            p().Primi("Tu|boris2");
            d.stepSeconds(std::min(1.0, sekundi - t));
        }
    }
    // This side draws the board; the other answers the start steps.
    void Rukovanje()
    {
        p().Primi("PrStart|boris2");
        p().Primi("Sinh1|boris2");
        p().Primi("Pocni|boris2");
        Cekaj([&] { return m().vrijemeAktivno; }, 1);
    }
    // The player finds word 1 after 5 s; the opponent words 2, 3 and 1, and wins the round.
    void Runda()
    {
        Rukovanje();
        Korak(5);
        Nadji(1);
        Korak(3);
        p().Primi("Pog|boris2|" + std::to_string(Duzina(2)) + "|2");
        Korak(4);
        p().Primi("Pog|boris2|" + std::to_string(Duzina(3)) + "|3");
        Korak(2);
        p().Primi("Pog|boris2|" + std::to_string(Duzina(1)) + "|1");
        p().Primi("PogSve|boris2|46");
    }

    void Sve()
    {
        SetUp();
        stanje().tabla.jezik = izlaz_.jezik;
        Jezik::PostaviJezik(d.engine().resources());
        stanje().mec.igracSuparnikIme = izlaz_.jezik == "SR" ? "Лисица" : "Lisica";
        stanje().mec.igracStrana = true;
        stanje().veza.server2 = std::make_shared<NoobHub>();
        Ucitaj();
        Runda();
        Korak(Mec::kRezultat + 0.55);
        izlaz_.Snimi(d, "50_pregled_runde");
        Korak(PregledRunde::kPoRijeci);
        izlaz_.Snimi(d, "51_pregled_runde_druga");
        for (int runda = 2; runda <= 3; ++runda) {
            Korak(Mec::kDoSledeceRunde - PregledRunde::kPoRijeci - 0.5);
            Cekaj([&] { return m().runda == runda; }, 2);
            Runda();
        }
        // The last round's review, then the match-end panel with its rewards and end button.
        Korak(PregledRunde::kTrajanje + 7);
        izlaz_.Snimi(d, "52_kraj_meca");
        d.tap("pregledMecaDugme");
        izlaz_.Snimi(d, "53_pregled_meca");
        d.element("pregledMeca").get<PregledMeca>()->PitajZaPrijavu(1, 1);
        izlaz_.Snimi(d, "54_prijava_rijeci");
        stanje().veza.server2.reset();
    }

private:
    Izlaz izlaz_;
};

class SinglePregled : public SingleEkran {
public:
    SinglePregled(int w, int h, Izlaz izlaz) : SingleEkran({.display = platform::DisplayMode::Offscreen, .width = w, .height = h}),
                                               izlaz_(std::move(izlaz)) {}
    void TestBody() override {}

    void Sve()
    {
        SetUp();
        stanje().tabla.jezik = izlaz_.jezik;
        stanje().profil.ulogovan = true;
        Jezik::PostaviJezik(d.engine().resources());
        Ucitaj();
        d.stepSeconds(4);
        Prevuci(stanje().tabla.putRijeci2);
        s().vrijeme = 0.01f;
        d.stepSeconds(0.6);
        izlaz_.Snimi(d, "55_pregled_single");
        d.stepSeconds(PregledRunde::kTrajanje);
        izlaz_.Snimi(d, "56_kraj_single");
        d.tap("pregledIgreDugme");
        izlaz_.Snimi(d, "57_zadnja_tabla");
    }

private:
    Izlaz izlaz_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [WxH] [LANGUAGE ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path mapa = argv[1];
    std::filesystem::create_directories(mapa);
    int w = 1080, h = 1920;
    if (argc > 2)
        std::sscanf(argv[2], "%dx%d", &w, &h);
    std::vector<std::string> jezici;
    for (int i = 3; i < argc; ++i)
        jezici.emplace_back(argv[i]);
    if (jezici.empty())
        jezici = {"EN", "SR"};
    for (const std::string& jezik : jezici) {
        const Izlaz izlaz{mapa, jezik, std::to_string(w) + "x" + std::to_string(h)};
        MecPregled(w, h, izlaz).Sve();
        SinglePregled(w, h, izlaz).Sve();
    }
    return 0;
}
