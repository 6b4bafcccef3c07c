// The bomb: destroys one random tile (never tile 25) with an explosion and leaves a crater on it.
#pragma once

#include "single/EfekatNaTabli.h"

#include <string>
#include <vector>

namespace platform {
class Element;
}

// Showing its panel starts the explosion; the effect hides the panel when it is over (0.96 s). The crater
// stays on the tile until the board screen hides it; the tile's stanje().tabla.dugme record is marked bombed.
class Bomba : public platform::Copyable<Bomba, EfekatNaTabli> {
public:
    // Default element names looked up when a field was not set before the component woke.
    static constexpr const char* kKrater = "krater";
    static constexpr const char* kBombaAnim = "bombaAnim";

    void awake() override;

    // The crater picture left on the destroyed tile.
    platform::Element* krater = nullptr;
    // The explosion picture, and its frames (0 to 11 are used).
    platform::Element* bombaAnim = nullptr;
    std::vector<std::string> slicice;

    // The tile hit by the last explosion, 0 before the first.
    int pogodjenoPolje() const { return pogodjenoPolje_; }

private:
    platform::Routine Efekat() override;
    void Ocisti() override;
    int pogodjenoPolje_ = 0;
};
