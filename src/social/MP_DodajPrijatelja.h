// The add-friend panel: a name typed on the field keyboard, sent as a friend request to the backend and,
// when recorded, announced to its target over the hub.
#pragma once

#include "webapi/Baza.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class Button;
class Element;
class Label;
}  // namespace platform
class Tast;

class MP_DodajPrijatelja : public platform::Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void KorisnikClick();
    void DodajClick();
    void ProvjeraBtnDodaj();
    platform::Routine PosaljiZahtjev();

    Baza baza;

private:
    Tast* tast_ = nullptr;
    platform::Element* porukaDijalog = nullptr;
    platform::Label *korisnikTxt = nullptr, *bntDodajTxt = nullptr, *btnIzadjiTxt = nullptr, *porukaTxt = nullptr;
    platform::Button* btnDodaj = nullptr;
};
