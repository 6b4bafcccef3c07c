// What the computer opponent (CpuLogika) sees of the match it plays, and what it does to it: the match
// screen's side of the computer, kept apart so that the computer depends on this alone.
#pragma once

#include "online/Protivnik.h"

class CpuPartija {
public:
    virtual ~CpuPartija() = default;
    // Words the player has found in this round.
    virtual int PogodjenoJa() const = 0;
    // Seconds left in the round.
    virtual float Vrijeme() const = 0;
    // The computer found word `rijec` (1 ... 3).
    virtual void CpuPogodioRijec(int rijec) = 0;
    // That was its third word: it has stopped (CPU_Aktivan false) and wins the round, with the whole
    // seconds left as its time bonus.
    virtual void CpuPogodioSve(int poeniVremena) = 0;
    // The computer fires `smetnja` at the player: its sound, and its panel on the player's board.
    virtual void CpuIspalio(Smetnja smetnja) = 0;
};
