// The controller of the screen "Main_Menu", the first screen of a run: start-up, the language check, the
// presence poll while the menu is open and the way to the modes; the login (account or guest) against the
// backend and the hub is its login flow, PrijavaMenija.
#pragma once

#include "webapi/Baza.h"
#include "core/Util.h"
#include "core/ZasticeneVrijednosti.h"
#include "hub/PrijemPrisustva.h"
#include "platform/Clock.h"
#include "platform/Controller.h"
#include "platform/Routine.h"
#include "shell/MuzikaPrefs.h"
#include "shell/PrijavaMenija.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class Button;
class Element;
class RewardedVideo;
class Label;
class Picture;
class Toggle;
}  // namespace platform
class AvatariHolder;
class OcjenaPrefs;

class Main_Menu : public platform::Controller {
public:
    // A hub payload split on "|"; field 0 is the code.
    using Polja = PrijemPrisustva::Polja;

    // Pictures of the share button for "EN", "NJ", "SR", "HR" (French keeps the layout's).
    static constexpr std::array<const char*, 5> btnShareSlika{"share_EN", "share_NJ", "share_SR", "share_HR", "share_FR"};

    Main_Menu();
    ~Main_Menu() override;

    void bind(platform::LayoutBinder& bind) override;
    void start() override;
    void update() override;
    void onPause() override;
    void onResume() override;
    void onDestroy() override;

    // --- Operations ---
    void Button_1Igrac_Click();
    void Button_2Igraca_Click();
    void ZahtjevZaBrojIgraca() { prijava_.ZahtjevZaBrojIgraca(); }
    // The presence poll: "BI" and "PR" here, further codes through Prisustvo().
    void ReceiveData();
    void IzlazakIzIgre_ButtonDA();
    // The login flow's steps (see PrijavaMenija).
    void PovezivanjeNaServere() { prijava_.PovezivanjeNaServere(); }
    void LoginGostClick() { prijava_.LoginGostClick(); }
    void LogoutClick() { prijava_.LogoutClick(); }
    void AzurirajDugmice() { prijava_.AzurirajDugmice(); }
    // Every caption from the translation table, the first-start tutorial, the share picture.
    void PostaviJezik();
    void OdrediXP();
    void ZvukBtnClick(std::string_view dugme);
    void TipkaZvuk();
    // Marks tutorial a (1 first start, 2 two players) watched and hides its panel.
    void OdgledanVideoClick(int a);
    // Shows the one-button message dialog with a text.
    void PrikaziPoruku(const std::string& tekst);

    // The layout fit of tall screens: 1 up to 16:9, smaller on taller screens.
    static float FaktorVelicine(int sirina, int visina);

    // The translation of `kljuc` in stanje().tabla.prevod, or empty.
    static std::string Prevod(const char* kljuc);

    // --- Rewarded video and sharing ---
    // Timer run (at once, then every 30 s while logged in): offers a loaded video, or asks for one, once
    // the gap since the last video started has passed.
    void UcitajNagradniOglas();
    // The four events of the shared rewarded video.
    void OglasUcitan();
    void OglasFailed(const std::string& poruka);
    void OglasPokrenut();
    void OglasUzmiNagradu();
    // The offer's button, the reward panel's OK, the share button.
    void PrikaziRewardedOglas();
    void RewardOglasNagradaClick();
    void ShareButtonClick();
    // The local date and time in ticks (a test sets its own clock).
    std::function<std::int64_t()> lokalnoVrijeme = platform::Clock::localTicksNow;

    // The menu's presence poll, where a later panel adds its codes (for example "GmZ"); the menu's own
    // "BI" and "PR" handlers run first.
    PrijemPrisustva& Prisustvo() { return prisustvo_; }

    // The flags of the controller.
    bool startOK() const { return startOK_; }
    bool cekajPovezivanjeAktivno() const { return prijava_.cekajPovezivanjeAktivno(); }

    // The backend requests of the menu.
    Baza baza;
    Util util;
    MuzikaPrefs muzikaPrefs;
    // EncryptInt, DecryptInt, DecryptString of the protected values.
    ZasticeneVrijednosti sifra;

private:
    void PrvoStartovanje();
    void ProvjeraJezika();
    void OdrediVelicinuPolja();
    void PrikaziPrijavu();
    // True while a panel that takes the back key itself is open.
    bool PanelOtvoren() const;
    void PoveziDugmad();
    // The rewarded video's handlers, subscribed while the menu is shown, and its timer.
    void PretplatiOglas();
    void OdjaviOglas();
    void PokreniOglasTajmer();

    bool startOK_ = false;
    platform::TimerId tajmerOglas_ = 0;
    platform::RewardedVideo* rewardedVideo = nullptr;
    PrijemPrisustva prisustvo_;
    PrijavaMenija prijava_{*this, baza, sifra, prisustvo_};

    OcjenaPrefs* Ocjena = nullptr;

    // --- Layout references ---
    platform::Element *multiplayerMeni = nullptr, *biranjeJezika = nullptr, *izlazakIzIgre = nullptr,
                      *statistikaMeni = nullptr, *kupiMeni = nullptr, *pozivZaIgru = nullptr, *tastatura = nullptr,
                      *update_ = nullptr, *ocijeniIgru = nullptr, *tabela = nullptr, *pomocPocetak = nullptr,
                      *pomocIgraci = nullptr, *porukaDijalog = nullptr, *RewardedOglas = nullptr, *gornjaTraka = nullptr,
                      *RewardedOglasNagrada = nullptr, *poljeitipkeCanvas = nullptr, *tastaturaCanvas = nullptr,
                      *logovanje = nullptr, *pozivZaPrijateljstvo = nullptr, *tast = nullptr,
                      *coinsOkvir = nullptr, *levelOkvir = nullptr;
    platform::Button *loginBtn = nullptr, *loginGostBtn = nullptr, *logoutBtn = nullptr, *igrac1Btn = nullptr,
                     *igraca2Btn = nullptr, *tabelaBtn = nullptr, *slikaBtn = nullptr, *kupiBtn = nullptr,
                     *jezikBtn = nullptr, *pozivZaIgruBtn = nullptr, *shareButton = nullptr;
    platform::Toggle *zvukMuzikaBtn = nullptr, *zvukEfektiBtn = nullptr;
    platform::Label *coinsTxt = nullptr, *imeTxt = nullptr, *levelTxt = nullptr, *onlineTxt = nullptr,
                    *loginTxt = nullptr, *porukaDijalogTxt = nullptr, *nagradaTxt = nullptr;
    platform::Picture *slikaBtnSlika = nullptr, *zastava = nullptr, *btnShare = nullptr;
    // The caption labels and their translation keys.
    std::vector<std::pair<platform::Label*, const char*>> natpisi_;
};
