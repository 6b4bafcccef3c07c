// The demo player of online matches (`--autoplay=online`, `--autoplay=online-fun`): on the main menu of a
// fresh install it picks English, logs in as a guest on the keyboard, opens the two-player menu and looks
// for a random opponent of its language ("Classic" or "Fun"), plays the match and starts again.
#pragma once

#include "online/AutoIgracMec.h"

#include <cstdint>

class AutoIgracOnline : public platform::Copyable<AutoIgracOnline, AutoIgracMec> {
public:
    // Puts the demo player on a new surviving element of `engine`; `seed` makes its choices repeatable.
    static AutoIgracOnline& Pokreni(platform::Engine& engine, std::uint64_t seed, int tipIgre);

protected:
    // Opens the mode picker (OtvoriIzborModa), then on to the search.
    platform::Routine StartMeca() override;

private:
    int tipIgre_ = 1;
};
