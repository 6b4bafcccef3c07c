// The main menu's rewarded video (offer, play, reward) and the share button.
#include "shell/Main_Menu.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "core/Konst.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/HouseAds.h"
#include "platform/Label.h"
#include "platform/ShareSheet.h"

#include <cstdint>

namespace {

// Seconds between two runs of UcitajNagradniOglas.
constexpr double razmakProvjereOglasa = 30;

bool NekoUlogovan() { return stanje().profil.ulogovan || stanje().profil.ulogovanKaoGost; }

}  // namespace

void Main_Menu::PretplatiOglas()
{
    rewardedVideo = &Baneri::Oglasi(engine()).rewardedVideo();
    rewardedVideo->subscribe(this, {.loaded = [this] { OglasUcitan(); }, .failedToLoad = [this](const std::string& poruka) { OglasFailed(poruka); }, .started = [this] { OglasPokrenut(); }, .rewarded = [this](int) { OglasUzmiNagradu(); }, .closed = {}});
}

void Main_Menu::OdjaviOglas()
{
    if (rewardedVideo) rewardedVideo->unsubscribe(this);
    rewardedVideo = nullptr;
}

void Main_Menu::PokreniOglasTajmer()
{
    cancelTimer(tajmerOglas_);
    tajmerOglas_ = every(0.001, razmakProvjereOglasa, [this] { UcitajNagradniOglas(); });
}

void Main_Menu::UcitajNagradniOglas()
{
    // A clock set back gives a negative gap: no offer until it has passed the stored start again.
    const std::int64_t razmak = lokalnoVrijeme() - stanje().uredjaj.vrijemeIzmedjuOglasa;
    if (razmak <= Konst::vremenskiRazmakOglasa * platform::Clock::kTicksPerSecond) return;
    if (!NekoUlogovan() || !rewardedVideo) return;
    if (rewardedVideo->isLoaded())
        RewardedOglas->setActive(true);
    else
        rewardedVideo->load(Baneri::Oglasi(engine()).defaultRequest(), Konst::oglasRewarded());
}

void Main_Menu::OglasUcitan()
{
    // A video that arrives after the logout is kept for the next login, not offered.
    RewardedOglas->setActive(NekoUlogovan());
}

void Main_Menu::OglasFailed(const std::string&)
{
    RewardedOglas->setActive(false);
    RewardedOglasNagrada->setActive(false);
}

void Main_Menu::PrikaziRewardedOglas()
{
    if (!rewardedVideo || !rewardedVideo->isLoaded()) return;
    rewardedVideo->show();
    RewardedOglas->setActive(false);
}

void Main_Menu::OglasPokrenut()
{
    stanje().uredjaj.vrijemeIzmedjuOglasa = lokalnoVrijeme();
    muzikaPrefs.SnimiTimePrefs();
}

void Main_Menu::OglasUzmiNagradu()
{
    const int nagrada = sifra.DecryptInt(Konst::oglasBrojCoinaNagrada());
    stanje().profil.coins = sifra.EncryptInt(sifra.DecryptInt(stanje().profil.coins) + nagrada);
    // Baza saves registered players only: a guest's coins last for the run.
    startRoutine(baza.PosaljiData(), "PosaljiData");
    nagradaTxt->setText("+" + std::to_string(nagrada));
    RewardedOglasNagrada->setActive(true);
}

void Main_Menu::RewardOglasNagradaClick()
{
    coinsTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.coins)));
    RewardedOglasNagrada->setActive(false);
}

void Main_Menu::ShareButtonClick()
{
    platform::ShareSheet::share(engine(), Prevod("Share.ProbajIgru") + " - " + Konst::stranicaIgre());
}
