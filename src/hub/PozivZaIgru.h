// The invitation pop-up of the main menu: the inviter's name and avatar with accept and decline.
#pragma once

#include "platform/Component.h"

namespace platform {
class Label;
class Picture;
}  // namespace platform

// On the pop-up panel with the picture "pozivSlika", the label "pozivIme" and the buttons "pozivPrihvati"
// and "pozivOdbij". The game type and stanje().mec.tipIgreMP 3 were set by whoever opened it.
class PozivZaIgru : public platform::Component {
public:
    void awake() override;
    void onEnable() override;
    void PrihvatiPoziv();
    // Declines to the inviter with "OdPr" on the presence connection, at once.
    void OdbijPoziv();

private:
    platform::Picture* slika = nullptr;
    platform::Label* ime = nullptr;
};
