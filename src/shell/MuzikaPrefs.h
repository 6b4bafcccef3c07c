// The stored preferences of the game: loaded once per run into the shared state (stanje()), written through at each change.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {
class Preferences;
class Toggle;
}  // namespace platform

class MuzikaPrefs {
public:
    // Loads the sound switches, the rewarded-video time and the tutorial flags into stanje(), storing the
    // defaults of absent keys: both sound switches on, no rewarded-video time ("0"), no tutorial watched.
    void UcitajPrefs();
    // Stores the two sound switches.
    void SnimiPrefs();
    // Sets the two switches from stanje().uredjaj.zvukMuzika and zvukEfekti.
    static void StanjeDugmica(platform::Toggle& muzikaBtn, platform::Toggle& efektiBtn);
    // Stores stanje().uredjaj.vrijemeIzmedjuOglasa.
    void SnimiTimePrefs();
    // Marks tutorial a (1 or 2) watched; any other value does nothing.
    void SnimiOdgledanVideo(int a);

    // A decimal signed 64-bit number, or 0 for any other text.
    static std::int64_t Broj64(std::string_view tekst);

private:
    static platform::Preferences& Prefs();
};
