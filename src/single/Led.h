// The ice: covers all 25 tiles with ice for about 11.6 s, then melts.
#pragma once

#include "single/EfekatNaTabli.h"

#include <array>

namespace platform {
class Element;
}

// Showing its panel starts the effect; it hides its panel when the ice has melted. Hiding the panel
// early removes the ice at once.
class Led : public platform::Copyable<Led, EfekatNaTabli> {
public:
    static constexpr const char* kSmrznuto = "smrznuto";

    void awake() override;

    // Template of one ice picture (hidden; copies are shown).
    platform::Element* smrznuto = nullptr;
    // The 25 ice pictures of the current effect, slots 1 to 25.
    std::array<platform::Element*, 26> ledeneSlike{};

private:
    platform::Routine Efekat() override;
    void Ocisti() override;
    void Providnost(float a);
};
