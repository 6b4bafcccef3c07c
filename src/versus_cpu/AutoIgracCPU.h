// The demo player of the versus-computer mode: from the main menu it starts a "Fun" match against the
// computer of a chosen strength, plays it as every match demo player does (AutoIgracMec: words, some of
// them mistaken, an attack now and then while it has one), presses the result panel's end button and
// starts again. `tessarion --autoplay=cpu:N` runs it; the end-to-end test and the frame benchmark use it.
#pragma once

#include "online/AutoIgracMec.h"

#include <cstdint>

class AutoIgracCPU : public platform::Copyable<AutoIgracCPU, AutoIgracMec> {
public:
    // Puts the demo player on a new surviving element of `engine`; `seed` makes its choices repeatable.
    static AutoIgracCPU& Pokreni(platform::Engine& engine, std::uint64_t seed, int levelCPU);

protected:
    platform::Routine StartMeca() override;

private:
    int levelCPU_ = 5;
};
