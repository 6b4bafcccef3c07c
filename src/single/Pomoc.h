// The hint: draws the tile path of the first word not yet found, segment by segment, then blinks it.
#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"

#include <array>
#include <vector>

namespace platform {
class Element;
}

// Showing its panel starts the hint (the using side has paid for it and requested its sound); the hint
// hides its panel when done. Hiding the panel early removes every segment drawn.
class Pomoc : public platform::Copyable<Pomoc> {
public:
    static constexpr const char* kPomocPrefb = "pomocPrefb";

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Places the segment picture `slika` from (pocX, pocY) towards (krajX, krajY), stopping 5 units short
    // of the end: length L - 5, thickness 30, pivot at the middle of its left edge, turned by the angle.
    static void NacrtajLiniju(platform::Element& slika, float pocX, float pocY, float krajX, float krajY);
    // The path the hint draws: that of the first unfound word, word 1's when all are found.
    static const std::vector<int>& IzaberiPut();

    // Template of one line segment (hidden).
    platform::Element* pomocPrefb = nullptr;
    // The panel the segments are placed in; the hint's own element unless set. It shares the board's
    // local units, so tile positions place the segments.
    platform::Element* canvas = nullptr;
    // The segments drawn so far, and their number.
    std::array<platform::Element*, 12> linije{};
    int brojac = 0;

private:
    platform::Routine Crtaj();
    void Providnost(float a);
    void Ukloni();
};
