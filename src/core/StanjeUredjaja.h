// What this device and run keep beside the profile: sound settings, played games, advertisements.
// Owned by Stanje.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {
class BannerAd;
}

struct StanjeUredjaja {
    // The main menu has not been shown yet in this run.
    bool prvoStartovanje = true;
    int brojOdigranihPartija = 0;
    int zvukMuzika = 0;
    int zvukEfekti = 0;
    // The main-menu and matchmaking banners, empty when none exists. The advertising layer owns them; these
    // weak references empty themselves when it frees one (or goes with its engine).
    std::weak_ptr<platform::BannerAd> bannerMainMenu;
    std::weak_ptr<platform::BannerAd> bannerMultiplayer;
    // Ticks of the last rewarded video.
    std::int64_t vrijemeIzmedjuOglasa = 0;
    bool odgledanPrviVideo = false, odgledanDrugiVideo = false;

    void reset() { *this = StanjeUredjaja{}; }
};
