// The player's profile as the game keeps it: the login remembered in the preferences, the profile a login
// answer carries, a guest's start values, and the cleaning of player names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class Profil {
public:
    Profil() = delete;

    // Cleans a player name so that it holds no "|", "#" or hub framing marker: "?", "&", "-" and blanks
    // become "_", "#" and "|" go, and the markers are removed until none is left.
    static std::string ProvjeriIme(std::string_view ime);
    // The eight integers of a login answer "coins|bombs|ice|earthquakes|hints|level|xp|avatar", or
    // nothing when the body is anything else (other field counts, letters, blanks).
    static std::optional<std::array<int, 8>> CitajPodatke(std::string_view tijelo);

    // Reads stanje().profil.automatskoLogovanje and, when it is on, the remembered name (cleaned), the password
    // (decrypted; a damaged value gives "") and the saved session.
    static void UcitajZapamcenuPrijavu();
    // Remembers the name and the ciphered password of this login, with automatskoLogovanje on.
    static void ZapamtiPrijavu();
    // Forgets the remembered login: name and password gone, automatskoLogovanje off.
    static void ZaboraviPrijavu();

    // The profile of a login answer (CitajPodatke): the stocks as ciphertext, level, XP and the next level's
    // threshold, the avatar number.
    static void PostaviIzPrijave(const std::array<int, 8>& podaci);
    // A guest's start: level 1 with no XP, the guest's coins and power-ups of the build configuration.
    static void PostaviGosta();
};
