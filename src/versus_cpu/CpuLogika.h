// The computer opponent of the versus-computer match. It does not search the board: a routine, started
// at every round, finds the round's three words one after another after random waits set by its
// strength (stanje().mec.LevelCPU 1 weakest ... 5 strongest), may fire one attack per round at the player
// at strengths 4 and 5 in "Fun" matches, and reacts to the ice, earthquake and bomb the player fires.
#pragma once

#include "core/RandomSource.h"
#include "platform/Routine.h"
#include "versus_cpu/CpuPartija.h"

#include <array>

namespace platform {
class Time;
}

class CpuLogika {
public:
    // `partija` and `random` must outlive this object.
    explicit CpuLogika(CpuPartija& partija, RandomSource& random = RandomSource::shared());

    // At match start: the attacks of each kind the computer may fire in the match, 5 at strength 5,
    // 3 at strength 4, none otherwise.
    void DodijeliSmetnje(int levelCPU);

    // The computer's routine for one round: start it on the screen's component at every round start
    // (run time read from `time`, which must outlive it). It reads the strength and the match type,
    // resets the round's state, acts at once and then every 0.5 s of game time, and ends at the first
    // tick after CPU_Aktivan went false. With a strength outside 1 ... 5 it ends at once and the
    // computer does nothing this round.
    platform::Routine Rutina(const platform::Time& time);

    // One find: the next word of the computer's order; the third ends its round.
    void CpuPogodioRijec();

    // After an application pause of `sekundi` whole seconds: they do not count towards the computer's
    // current wait (its routine did not tick, but run time went on).
    void NakonPauze(int sekundi);

    // --- State for the match and the round; the match clears CPU_Aktivan at every round outcome and
    // sets the CPU_Smetnja_ flags when the player fires at the computer ---
    bool CPU_Aktivan = false;
    int CPU_KolikoPogodio = 0;
    // Frozen by ice or an earthquake: no finds and no attacks.
    bool CPU_Pauza = false;
    bool CPU_Smetnja_Led = false, CPU_Smetnja_Zemljotres = false, CPU_Smetnja_Bomba = false;
    // The bomb hit: no third word this round.
    bool CPU_BombaAktivirana = false;
    int CPU_brojBombi = 0, CPU_brojLed = 0, CPU_brojZemljotres = 0;
    // Start of the current wait, whole seconds of run time (real time since start, pauses included).
    int pocetnoVrijeme = 0;

    // --- State of the current round's run ---
    int minVrijeme = 0, maxVrijeme = 0;
    int vrijemeIzmedjuPoteza = 0;
    // The order in which the computer finds the words.
    std::array<int, 3> rijec{1, 2, 3};
    bool mozeIspaljivatiSmetnje = false;
    // An attack is allowed once the player has found more words than this, or once 60 minus the
    // whole seconds left exceeds nakonKolikoVremena.
    int nakonKolikoPogodjenih = 0;
    int nakonKolikoVremena = 0;
    // Ticks counted during a freeze, shared by ice and earthquake.
    int smetnjaBrojac = 0;

private:
    // The start of a round's run at `sada` whole seconds; false for a strength outside 1 ... 5.
    bool Postavi(int sada);
    void Tik(int sada);
    void Napad();

    CpuPartija& partija_;
    RandomSource& random_;
};
