// The two banners on the house advertising layer.
#include "core/Baneri.h"

#include "core/Stanje.h"
#include "core/Konst.h"
#include "platform/BannerAd.h"
#include "platform/HouseAds.h"

namespace {

// Creates, shows, hides and destroys the two banners through weak references in Globals, so a call
// on a banner that is already gone does nothing. Creating either one first destroys both, which
// leaves at most one of them alive. Each creation also passes through Oglasi, which brings the
// promoted texts up to date.
void Unisti(std::weak_ptr<platform::BannerAd>& baner)
{
    if (auto b = baner.lock()) b->destroy();
    baner.reset();
}

std::weak_ptr<platform::BannerAd> Napravi(platform::Engine& engine, const std::string& jedinica, platform::Vec2 velicina, platform::AdPosition mjesto)
{
    Unisti(stanje().uredjaj.bannerMainMenu);
    Unisti(stanje().uredjaj.bannerMultiplayer);
    platform::HouseAds& oglasi = Baneri::Oglasi(engine);
    std::weak_ptr<platform::BannerAd> baner = oglasi.createBanner(jedinica, velicina, mjesto);
    if (auto b = baner.lock()) {
        b->load(oglasi.defaultRequest());
        b->show();
    }
    return baner;
}

}  // namespace

platform::HouseAds& Baneri::Oglasi(platform::Engine& engine)
{
    platform::HouseAds& oglasi = platform::HouseAds::initialize(engine, Konst::appID());
    // The layer's own texts are English.
    std::vector<std::string> tekstovi;
    for (const char* kljuc : {"Reklama.1", "Reklama.2", "Reklama.3", "Reklama.4", "Reklama.5"})
        if (auto it = stanje().tabla.prevod.find(kljuc); it != stanje().tabla.prevod.end()) tekstovi.push_back(it->second);
    if (!tekstovi.empty() && tekstovi != oglasi.promotions()) oglasi.setPromotions(std::move(tekstovi));
    return oglasi;
}

void Baneri::PostaviMainMenu(platform::Engine& engine)
{
    stanje().uredjaj.bannerMainMenu = Napravi(engine, Konst::oglasBanner_MainMenu(), {320, 70}, platform::AdPosition::Bottom);
}

void Baneri::UnistiMainMenu() { Unisti(stanje().uredjaj.bannerMainMenu); }

void Baneri::SakrijMainMenu()
{
    if (auto b = stanje().uredjaj.bannerMainMenu.lock()) b->hide();
}

void Baneri::PrikaziMainMenu()
{
    if (auto b = stanje().uredjaj.bannerMainMenu.lock()) b->show();
}

void Baneri::PostaviMultiplayer(platform::Engine& engine)
{
    // A large banner in the band above the lobby's waiting text and countdown (a medium rectangle there
    // covered them; the bottom holds the give-up button once the opponent is found).
    stanje().uredjaj.bannerMultiplayer = Napravi(engine, Konst::oglasBanner_Multiplayer(), {320, 100}, platform::AdPosition::Top);
    // The languages promotion: the others would draw a player who waits for a match to another mode.
    if (auto b = stanje().uredjaj.bannerMultiplayer.lock()) b->setPromotion(promocijaMultiplayera);
}

void Baneri::UnistiMultiplayer() { Unisti(stanje().uredjaj.bannerMultiplayer); }
