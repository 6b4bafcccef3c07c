// The demo player of the versus-computer mode: from the main menu it starts a "Fun" match against the
// computer of a chosen strength, plays it through real pointer events (words, some of them mistaken, and
// an attack now and then while it has one), presses the result panel's end button and starts again.
// `tessarion --autoplay=cpu:N` runs it; the end-to-end test and the frame benchmark use it.
#pragma once

#include "single/AutoIgrac.h"

#include <cstdint>

class Mec;

class AutoIgracCPU : public platform::Copyable<AutoIgracCPU, AutoIgrac> {
public:
    // Chance, before each word, of firing an attack at the computer while the panel allows one.
    double vjerovatnocaNapada = 0.3;

    // Puts the demo player on a new surviving element of `engine`; `seed` makes its choices repeatable.
    static AutoIgracCPU& Pokreni(platform::Engine& engine, std::uint64_t seed, int levelCPU);

    void start() override;

    // Matches finished through the end button, and attacks fired, since it started.
    int mecevi() const { return mecevi_; }
    int napadi() const { return napadi_; }

private:
    platform::Routine Igraj();
    platform::Routine IgrajRundu();
    // Fires one of the attacks the player still has, through its button.
    platform::Routine Napadni(Mec& mec);
    // The match controller of the current screen, or nullptr.
    Mec* Ekran();

    int levelCPU_ = 5;
    int mecevi_ = 0;
    int napadi_ = 0;
};
