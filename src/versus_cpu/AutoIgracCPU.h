// The demo player of the versus-computer mode: from the main menu it opens the mode picker's
// versus-computer panel, chooses the strength and "Fun" and starts the match, plays it as every match
// demo player does (AutoIgracMec: words, some of them mistaken, an attack now and then while it has one),
// presses the result panel's end button and starts again. `tessarion --autoplay=cpu:N` runs it; the end-to-end test and the frame benchmark use it.
#pragma once

#include "online/AutoIgracMec.h"

#include <cstdint>
#include <string>

class AutoIgracCPU : public platform::Copyable<AutoIgracCPU, AutoIgracMec> {
public:
    // Puts the demo player on a new surviving element of `engine`; `seed` makes its choices repeatable.
    static AutoIgracCPU& Pokreni(platform::Engine& engine, std::uint64_t seed, int levelCPU);

protected:
    // Opens the mode picker (OtvoriIzborModa), then its versus-computer panel: the strength, "Fun", start.
    platform::Routine StartMeca() override;

private:
    // Turns the picker's toggle `ime` on unless it already is.
    platform::Routine Ukljuci(std::string ime);

    int levelCPU_ = 5;
};
