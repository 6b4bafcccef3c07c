// The two banners on the house advertising layer.
#include "core/Baneri.h"

#include "core/Globals.h"
#include "core/Konst.h"
#include "platform/BannerAd.h"
#include "platform/HouseAds.h"

namespace {

void Unisti(platform::BannerAd*& baner)
{
    if (!baner) return;
    baner->destroy();
    baner = nullptr;
}

platform::BannerAd* Napravi(platform::Engine& engine, const std::string& jedinica, platform::Vec2 velicina, platform::AdPosition mjesto)
{
    Unisti(Globals::bannerMainMenu);
    Unisti(Globals::bannerMultiplayer);
    platform::HouseAds& oglasi = platform::HouseAds::initialize(engine, Konst::appID());
    platform::BannerAd& baner = oglasi.createBanner(jedinica, velicina, mjesto);
    baner.load(oglasi.defaultRequest());
    baner.show();
    return &baner;
}

}  // namespace

void Baneri::PostaviMainMenu(platform::Engine& engine)
{
    Globals::bannerMainMenu = Napravi(engine, Konst::oglasBanner_MainMenu(), {320, 70}, platform::AdPosition::Bottom);
}

void Baneri::UnistiMainMenu() { Unisti(Globals::bannerMainMenu); }

void Baneri::SakrijMainMenu()
{
    if (Globals::bannerMainMenu) Globals::bannerMainMenu->hide();
}

void Baneri::PrikaziMainMenu()
{
    if (Globals::bannerMainMenu) Globals::bannerMainMenu->show();
}

void Baneri::PostaviMultiplayer(platform::Engine& engine)
{
    Globals::bannerMultiplayer = Napravi(engine, Konst::oglasBanner_Multiplayer(), {300, 250}, platform::AdPosition::Top);
}

void Baneri::UnistiMultiplayer() { Unisti(Globals::bannerMultiplayer); }
