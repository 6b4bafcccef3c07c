// The demo player of online matches (`--autoplay=online`, `--autoplay=online-fun`): from the main menu it
// looks for a random opponent of its language ("Classic" or "Fun"), plays the match and starts again.
#pragma once

#include "online/AutoIgracMec.h"

#include <cstdint>

class AutoIgracOnline : public platform::Copyable<AutoIgracOnline, AutoIgracMec> {
public:
    // Puts the demo player on a new surviving element of `engine`; `seed` makes its choices repeatable
    // and names its guest.
    static AutoIgracOnline& Pokreni(platform::Engine& engine, std::uint64_t seed, int tipIgre);

    // Sets a guest player up the way a guest login does, when nobody is logged in yet.
    static void PrijaviGosta(std::uint64_t seed);

protected:
    platform::Routine StartMeca() override;

private:
    int tipIgre_ = 1;
    std::uint64_t seed_ = 1;
};
