// The reward table of a won match against the computer.
#include "versus_cpu/ZavrsiliSteNivoCPU.h"

#include "core/Konst.h"
#include "core/ZasticeneVrijednosti.h"

#include <array>

namespace {

struct Stupanj {
    const char* oznaka;
    // A function rather than a value, so the encrypted amount is fetched when a reward is worked
    // out, not while this table is being initialised.
    const std::string& (*coins)();
    int djelilacXP;
};

// Ordered by strength: row 0 belongs to strength 1.
const std::array<Stupanj, 5> kStupnjevi{{
    {"+5", &Konst::dodajCoinsCPU1, 4},
    {"+8", &Konst::dodajCoinsCPU2, 3},
    {"+12", &Konst::dodajCoinsCPU3, 2},
    {"+16", &Konst::dodajCoinsCPU4, 1},
    {"+20", &Konst::dodajCoinsCPU5, 1},
}};

}  // namespace

Protivnik::Nagrada ZavrsiliSteNivoCPU::Nagrada(int levelCPU, int poeni)
{
    if (levelCPU < 1 || levelCPU > static_cast<int>(kStupnjevi.size()))
        return {};
    const Stupanj& s = kStupnjevi[levelCPU - 1];
    const ZasticeneVrijednosti sifra;
    // Whole-number division drops the remainder: 50 points give 12 experience at strength 1, 16 at
    // strength 2 and 25 at strength 3.
    return {.oznaka = s.oznaka, .coins = sifra.DecryptInt(s.coins()), .xp = poeni / s.djelilacXP};
}
