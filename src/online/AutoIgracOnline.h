// The demo player of online matches (`--autoplay=online`, `--autoplay=online-fun`): on the main menu of a
// fresh install it picks English, logs in (as a guest on the keyboard, or with an account), opens the
// mode picker and presses Classic or Fun to look for a random opponent of its language, plays the match
// and starts again.
#pragma once

#include "online/AutoIgracMec.h"

#include <cstdint>

class AutoIgracOnline : public platform::Copyable<AutoIgracOnline, AutoIgracMec> {
public:
    // Puts the demo player on a new surviving element of `engine`; `seed` makes its choices repeatable.
    static AutoIgracOnline& Pokreni(platform::Engine& engine, std::uint64_t seed, int tipIgre);

protected:
    // The mode picker (OtvoriIzborModa), then its Classic or Fun button.
    platform::Routine StartMeca() override;

private:
    int tipIgre_ = 1;
};
