// The main menu's login flow: account and guest login, the wait for both servers, logout, the menu state
// of a login, the presence connection and its timers. The menu owns it and hands it the layout references
// and the few menu services it needs; it never reaches back into the menu.
#pragma once

#include "hub/PrijemPrisustva.h"
#include "platform/Component.h"
#include "platform/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Button;
class Element;
class Label;
class Picture;
}  // namespace platform
class AvatariHolder;
class Baza;
class ZasticeneVrijednosti;

class PrijavaMenija {
public:
    using Polja = PrijemPrisustva::Polja;

    // The guest's profile picture.
    static constexpr const char* praznaProfilSlikaGost = "avatar_gost";
    // Colour of the online label while offline.
    static constexpr float sivaOffline = 50.0f / 255.0f;
    // The gap between the icons of the row under the two big buttons.
    static constexpr float razmakIkona = 8;

    // The menu's layout references the login shows its state on.
    struct Ekran {
        platform::Button *loginBtn = nullptr, *loginGostBtn = nullptr, *logoutBtn = nullptr, *igraca2Btn = nullptr,
                         *tabelaBtn = nullptr, *slikaBtn = nullptr, *kupiBtn = nullptr, *pozivZaIgruBtn = nullptr,
                         *shareButton = nullptr;
        platform::Element *coinsOkvir = nullptr, *levelOkvir = nullptr, *RewardedOglas = nullptr,
                          *pozivZaPrijateljstvo = nullptr;
        platform::Label *coinsTxt = nullptr, *imeTxt = nullptr, *levelTxt = nullptr, *onlineTxt = nullptr;
        platform::Picture* slikaBtnSlika = nullptr;
    };

    // What the login asks of the menu: a message in the dialog, a caption by key, and the rewarded video's
    // timer (it runs while logged in).
    struct Usluge {
        std::function<void(const std::string&)> poruka;
        std::function<std::string(const char*)> prevod;
        std::function<void()> pokreniOglas, zaustaviOglas;
    };

    // `vlasnik` runs the login's routines and timers; "BI" and "PR" are handled on `prisustvo`.
    PrijavaMenija(platform::Component& vlasnik, Baza& baza, ZasticeneVrijednosti& sifra, PrijemPrisustva& prisustvo);

    void Postavi(const Ekran& ekran, Usluge usluge);
    // The avatars of the profile pictures, once the menu has found them (may stay null).
    void PostaviAvatare(AvatariHolder* avatari) { avatari_ = avatari; }

    // The account login with stanje().profil.igracIme and igracSifra (or, when logged in, only the new picture).
    void PovezivanjeNaServere();
    void LoginGostClick();
    void LogoutClick();
    void AzurirajDugmice();
    // Waits for both servers unless a wait is already under way.
    void PokreniCekanje();
    // Opens the presence connection of a login; false when it cannot be opened.
    bool OtvoriPrisustvo();
    void ZahtjevZaBrojIgraca();
    // The level under the name: the word "Level" (translated) and the number.
    void PrikaziNivo();
    // The presence poll and the player count request, and their stop (which stops the video timer too).
    void PokreniTajmere();
    void ZaustaviTajmere();

    bool cekajPovezivanjeAktivno() const { return cekajPovezivanjeAktivno_; }

private:
    platform::Routine UlogujSe();
    platform::Routine CekajPovezivanje();
    // A logged-in player back on the menu without a presence connection (a match ended in the
    // connection-error panel): opens it again, every 2 s until the hub takes it, then polls it.
    platform::Routine VratiPrisustvo();
    void PrimiBI(const Polja& polja);
    void PrimiPR(const Polja& polja);
    void OmoguciPrijavu(bool da);
    void PostaviSliku(const std::string& slika);

    platform::Component& vlasnik_;
    Baza& baza_;
    ZasticeneVrijednosti& sifra_;
    PrijemPrisustva& prisustvo_;
    AvatariHolder* avatari_ = nullptr;
    Ekran ekran_;
    Usluge usluge_;
    bool cekajPovezivanjeAktivno_ = false;
    platform::TimerId tajmerPrijem_ = 0;
    platform::TimerId tajmerBrojIgraca_ = 0;
};
