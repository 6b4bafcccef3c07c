// The invitation banner of the board screens: the inviter's name and avatar over the board for 8 s; a tap
// accepts (leaving a running match first) and loads the matchmaking screen as the invited player.
#pragma once

#include "platform/Component.h"

namespace platform {
class Label;
class Picture;
}  // namespace platform

// On the banner element, which is a button and holds the label "pozivIme" and the picture "pozivSlika".
class PozivZaIgruEkran : public platform::Copyable<PozivZaIgruEkran> {
public:
    static constexpr double trajanje = 8;

    void awake() override;
    void onEnable() override;
    void PozivClick();
    void ZatvoriPoziv();

private:
    platform::Label* pozivIme = nullptr;
    platform::Picture* pozivSlika = nullptr;
    platform::TimerId zatvori_ = 0;
};
