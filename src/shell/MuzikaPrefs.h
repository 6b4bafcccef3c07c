// The stored preferences of the game: loaded once per run into the shared state (stanje()), written through at each change.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Preferences;
class Toggle;
}  // namespace platform

class MuzikaPrefs {
public:
    // Loads every preference into stanje(), storing the defaults of absent keys: both sound switches on,
    // no rewarded-video time ("0"), no tutorial watched; then the remembered login, if any.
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

    // Decrypts the stored password; the build's encryptor unless a test binds another.
    std::function<std::string(std::string_view)> DecryptString;

private:
    static platform::Preferences& Prefs();
};
