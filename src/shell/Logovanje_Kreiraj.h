// The account-creation page of the login window: name and password twice, the device check, the new
// account and its session, then the avatar page.
#pragma once

#include "localization/Tast.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "shell/PoljeUnosa.h"

#include <array>

namespace platform {
class Button;
class Element;
class Label;
class Toggle;
}  // namespace platform
class Main_Menu;

// On the page "objKreiraj"; its requests run on the main menu, so hiding the page does not cut them off.
class Logovanje_Kreiraj : public platform::Component {
public:
    void awake() override;
    void onEnable() override;

    void KorisnikClick();
    void Sifra1Click();
    void Sifra2Click();
    void KreirajNalog();
    void ProvjeraBtnKreiraj();
    platform::Routine ProvjeriDeviceID();
    platform::Routine KreirajNoviNalog();

    // The typed texts (the keyboard writes them).
    UnosNaloga unos;

private:
    // The typed name holds an invisible or direction-changing character (utf8::hasHiddenCharacter); the
    // panel's message says so while it does.
    bool ImeSaSkrivenimZnakom();
    void Poruka(const char* kljuc);
    void Nazad();

    platform::Element *objOsnovni = nullptr, *objAvatar = nullptr, *tastatura = nullptr;
    std::array<PoljeUnosa, 3> polja_{};
    PoljeUnosa &korisnik_ = polja_[0], &sifra1_ = polja_[1], &sifra2_ = polja_[2];
    platform::Button *btnKreiraj = nullptr, *btnIzadji = nullptr;
    platform::Label *btnKreirajTxt = nullptr, *btnIzadjiTxt = nullptr, *porukaTxt = nullptr, *poruka2Txt = nullptr,
                    *autoLogKreirajTxt = nullptr;
    // "Log in automatically" for the new account: on unless the player turns it off.
    platform::Toggle* autoLogKreiraj = nullptr;
    Tast* Tast_ = nullptr;
    Main_Menu* MainMenu = nullptr;
    platform::TimerId provjera_ = 0;
};
