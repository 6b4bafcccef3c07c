// The earthquake: shakes the board, lays the same three words out anew, shakes again (160 frames).
#pragma once

#include "core/Util.h"
#include "single/EfekatNaTabli.h"

#include <array>

namespace platform {
class Element;
}

// Showing its panel starts the effect (the screen has already started the repeating earthquake sound);
// the effect stops the sound and hides its panel. Hiding the panel puts every tile back at once.
class Zemljotres : public platform::Copyable<Zemljotres, EfekatNaTabli> {
public:
    void awake() override;

    // The 25 tile pictures of the board (found as "1" ... "25" below the board panel) and their
    // resting positions, recorded when the component first wakes.
    std::array<platform::Element*, 25> kocke{};
    std::array<float, 25> xOrg{}, yOrg{};
    Util util;

private:
    platform::Routine Efekat() override;
    // Puts every tile back at its resting position.
    void Ocisti() override;
    platform::Routine Protresi();
};
