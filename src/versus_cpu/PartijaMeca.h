// The match core (Mec) as the computer opponent sees it: the player's finds and the round clock read from
// the core, the computer's finds and attacks handed to it.
#pragma once

#include "versus_cpu/CpuPartija.h"

class Mec;

class PartijaMeca : public CpuPartija {
public:
    // The core the computer plays in, from the match start on; it outlives the computer's routines.
    Mec* mec = nullptr;

    int PogodjenoJa() const override;
    float Vrijeme() const override;
    void CpuPogodioRijec(int rijec) override;
    void CpuPogodioSve(int poeniVremena) override;
    void CpuIspalio(Smetnja smetnja) override;
};
