// The opponent options panel over the online match screen: one button that sends the opponent a friend
// request on the backend and, when recorded, announces it to them over the hub. A tap on the opponent's
// card opens it (wired by the opponent through the hub, so only a match against a player has it).
#pragma once

#include "webapi/Baza.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

class ProtivnikOpcije : public platform::Component {
public:
    void awake() override;
    void onEnable() override;

    void PosaljiZahtjevClick();
    // Sends the request, disables the button on every answer the backend gives a reason for, hides the panel.
    platform::Routine PosaljiZahtjev();

    Baza baza;

private:
    platform::Button* btnZahtjev = nullptr;
    platform::Label* btnZahtjevTxt = nullptr;
    platform::Element* protivnikOpcije = nullptr;
};
