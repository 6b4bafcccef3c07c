// The main-menu and matchmaking banners, kept in the shared state (stanje().uredjaj) so that any screen or panel can hide or destroy
// them, and the house advertising layer they live on. Every screen and panel goes through here, so the
// sizes, positions, the promoted texts and the rule "a screen that creates one first destroys what the
// previous screen left" live in one place.
#pragma once

namespace platform {
class Engine;
class HouseAds;
}  // namespace platform

class Baneri {
public:
    Baneri() = delete;

    // The house advertising layer (set up on first use), its banners and pages promoting the game in the
    // player's language: each call takes the current translations, and a banner on the screen follows.
    static platform::HouseAds& Oglasi(platform::Engine& engine);

    // The main-menu banner, 320 x 70 at the bottom: created anew, loaded and shown (any banner left is
    // destroyed first).
    static void PostaviMainMenu(platform::Engine& engine);
    static void UnistiMainMenu();
    // While a panel covers the menu or the application is paused.
    static void SakrijMainMenu();
    static void PrikaziMainMenu();

    // The matchmaking banner, 320 x 100 at the top, above the lobby's waiting text and countdown: created
    // anew, loaded and shown (any banner left is destroyed first). It always shows promotion promocijaMultiplayera
    // ("Reklama.3", the five languages), never one that draws the player to another mode.
    static void PostaviMultiplayer(platform::Engine& engine);
    static constexpr int promocijaMultiplayera = 2;
    static void UnistiMultiplayer();
};
