// The floating points badge of a found word: a copy of a hidden template, shown once its fields are
// set; it grows, fades and then removes itself.
#pragma once

#include "platform/Component.h"

#include <array>
#include <string>

namespace platform {
class Element;
class Picture;
}  // namespace platform

class Poeni : public platform::Copyable<Poeni> {
public:
    // Badge pictures for 4 ... 9 points: entry k shows "+" and k + 4.
    std::array<std::string, 6> poenPlus{"poeni_4", "poeni_5", "poeni_6", "poeni_7", "poeni_8", "poeni_9"};
    // Where the badge is placed, in the canvas' coordinates.
    float x = 0;
    float y = 0;
    // The word's points, 4 to 9.
    int poen = 4;
    // The screen's canvas; the badge moves into it when shown.
    platform::Element* canvas = nullptr;
    // The badge's own picture (found on its element when shown).
    platform::Picture* slika = nullptr;

    void onEnable() override;
    void onDisable() override;

private:
    platform::Routine Animacija();
};
