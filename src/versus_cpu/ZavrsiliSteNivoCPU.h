// The rewards of a match won against the computer, as the match core's result panel grants them: coins
// by the computer's strength, experience from the match points divided by a factor of the strength.
#pragma once

#include "online/Protivnik.h"

class ZavrsiliSteNivoCPU {
public:
    ZavrsiliSteNivoCPU() = delete;

    // For a match won with `poeni` points against strength `levelCPU`: "+5" and dodajCoinsCPU1 with
    // poeni / 4, "+8" and dodajCoinsCPU2 with poeni / 3, "+12" and dodajCoinsCPU3 with poeni / 2,
    // "+16" and "+20" with dodajCoinsCPU4 and 5 and the points whole. A strength outside 1 ... 5 is
    // worth nothing and leaves the coins badge's text as it is.
    static Protivnik::Nagrada Nagrada(int levelCPU, int poeni);
};
