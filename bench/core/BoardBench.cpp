// Board generation (IzborRijeci) per language on the real word lists: time per board, and how many
// placement attempts (three-word layouts tried) a board takes on average.
#include "core/Stanje.h"
#include "core/RandomSource.h"
#include "core/Util.h"
#include "localization/Jezik.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

// A fixed seed, so that runs compare.
class SeededRandom final : public RandomSource {
public:
    int range(int min, int max) override { return std::uniform_int_distribution<int>(min, max)(gen_); }
    float real() override { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }

private:
    std::mt19937 gen_{12345};
};

std::string ReadList(const std::string& jezik)
{
    std::ifstream in(std::string(TESSARION_ASSETS_DIR) + "/baza" + jezik, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_IzborRijeci(benchmark::State& state, const std::string& jezik)
{
    stanje().tabla.jezik = jezik;
    stanje().tabla.alfabet = *Jezik::Alfabet(jezik);
    SeededRandom random;
    Util util(random);
    if (!util.UcitajListe(ReadList(jezik))) {
        state.SkipWithError(("word list of " + jezik + ": " + util.greska).c_str());
        return;
    }
    stanje().tabla.vecIzabraneRijeci.clear();
    std::int64_t boards = 0;
    std::int64_t attempts = 0;
    Tabla tabla;
    for (auto _ : state) {
        // As in single player: the used words are cleared every 30 levels (90 words).
        if (boards % 30 == 0) {
            stanje().tabla.vecIzabraneRijeci.clear();
        }
        if (!util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla)) {
            state.SkipWithError(util.greska.c_str());
            return;
        }
        benchmark::DoNotOptimize(tabla);
        attempts += util.brojPokusaja;
        ++boards;
    }
    state.counters["attempts/board"] = static_cast<double>(attempts) / static_cast<double>(boards);
    state.counters["boards/s"] = benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(BM_IzborRijeci, EN, std::string("EN"));
BENCHMARK_CAPTURE(BM_IzborRijeci, NJ, std::string("NJ"));
BENCHMARK_CAPTURE(BM_IzborRijeci, FR, std::string("FR"));
BENCHMARK_CAPTURE(BM_IzborRijeci, HR, std::string("HR"));
BENCHMARK_CAPTURE(BM_IzborRijeci, SR, std::string("SR"));

BENCHMARK_MAIN();
