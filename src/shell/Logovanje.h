// The login page of the login window: name and password typed on the field keyboard, the hide-password and
// log-in-automatically switches, and the log-in button that hands over to the main menu.
#pragma once

#include "platform/Component.h"
#include "shell/PoljeUnosa.h"

#include <array>

namespace platform {
class Button;
class Element;
class Label;
class Toggle;
}  // namespace platform
class Main_Menu;
class Tast;

// On the page "objOsnovni" of the window "logovanje"; the keyboard is the element "tast".
class Logovanje : public platform::Component {
public:
    void awake() override;
    void onEnable() override;

    void KorisnikClick();
    void SifraClick();
    void SakrijSifruClick();
    void AutomatskoLogovanjeClick();
    void UlogujSe();
    void KreirajNovi();
    void ProvjeraBtnUloguj();
    void UcitajPrefs();

private:
    platform::Element *objLogovanje = nullptr, *objKreiraj = nullptr, *osnovniEkran = nullptr, *tastatura = nullptr;
    std::array<PoljeUnosa, 2> polja_{};
    PoljeUnosa &korisnik_ = polja_[0], &sifra_ = polja_[1];
    platform::Button *btnUloguj = nullptr, *btnKreiraj = nullptr, *btnIzadji = nullptr;
    platform::Toggle *autoLogButt = nullptr, *prikSifruButt = nullptr;
    platform::Label *sakrijSifruTxt = nullptr, *automatskoLogovanjeTxt = nullptr, *btnUlogujTxt = nullptr,
                    *btnKreirajTxt = nullptr, *btnIzadjiTxt = nullptr;
    Tast* Tast_ = nullptr;
    Main_Menu* MainMenu = nullptr;
    platform::TimerId provjera_ = 0;
};
