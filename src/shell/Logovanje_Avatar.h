// The avatar page of the login window: every avatar but number 0 as a button; a choice is stored on the
// backend and hands over to the main menu.
#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

#include <string>

namespace platform {
class Element;
class Label;
}  // namespace platform
class AvatariHolder;
class Main_Menu;

// On the page "objAvatar": the template "slike" (a button with the child picture "Image") is copied into
// "parent" once per avatar; the request runs on the main menu.
class Logovanje_Avatar : public platform::Component {
public:
    // The fixed text of a failed avatar request (not translated).
    static constexpr const char* greskaBaze = ".Greska u komunikaciji sa bazom!!!";
    // Avatar buttons per row, and their spacing in canvas units.
    static constexpr int uRedu = 5;
    static constexpr float razmak = 90;

    void awake() override;
    void onEnable() override;

    void KreirajAvatara(int broj, const std::string& slika);
    void AvatarClick(int broj);
    platform::Routine UbaciSlikuUBazu(int broj);

private:
    // Closes the window on its login page.
    void Zatvori();

    platform::Element *slike = nullptr, *parent = nullptr, *objLogovanje = nullptr, *objOsnovni = nullptr;
    platform::Label* porukaIzaberiSliku = nullptr;
    AvatariHolder* AvatariHolder_ = nullptr;
    Main_Menu* Main = nullptr;
    int napravljeno_ = 0;
};
