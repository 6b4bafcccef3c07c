// The statistics panel of the main menu: coins, level, experience with its bar, the power-up stocks, the
// name and picture; the picture opens the avatar choice for a registered player.
#pragma once

#include "core/Pojacanja.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/Component.h"

#include <array>

namespace platform {
class Button;
class Element;
class Label;
class Picture;
}  // namespace platform

// On the panel "statistikaMeni"; its elements are named "stat_…".
class Statistika : public platform::Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Hides the panel and opens the login window on its avatar page; nothing for a guest.
    void SlikaClick();

    // The bar's fill: 1 for a guest and at the top level (no threshold), else the whole percentage of
    // xp of sledeci, at most 1.
    static float PopunjenostXP(bool gost, int xp, int sledeci);

    ZasticeneVrijednosti sifra;

private:
    platform::Label *coinsTxt = nullptr, *levelTxt = nullptr, *xpPoeniTxt = nullptr, *igracTxt = nullptr;
    // The stock of each power-up, in the order of `pojacanja`.
    std::array<platform::Label*, pojacanja.size()> zalihaTxt{};
    platform::Picture* igracSlika = nullptr;
    platform::Element* skalaXP = nullptr;
    platform::Button* slikaDugme = nullptr;
};
