// The game's fixed constants. Plain ones are compile-time values; the economy values are ciphertext
// from the build configuration (decrypt them where they are used), and the store link and advertising
// identifiers are build settings. The configuration must be installed before any of those is read.
#pragma once

#include <string>

enum class Pojacanje;

class Konst {
public:
    Konst() = delete;

    // Version of this client; a hub reporting a newer server version brings up the update notice.
    static constexpr int verzijaIgre = 2;
    // "market://details?id=" + the application package identifier.
    static std::string updateIgreLink();
    // The web address of the game's store page (what a shared recommendation links to).
    static std::string stranicaIgre();
    // Round wins that end a match.
    static constexpr int ukupnoPobjeda = 3;
    // Minimum seconds between two offers of a rewarded video.
    static constexpr int vremenskiRazmakOglasa = 240;
    // Games played after which the rating prompt may appear.
    static constexpr int brojacOcjene = 30;
    // The advertising application and the ad units of the two banners, the interstitial and the
    // rewarded video.
    static const std::string& appID();
    static const std::string& oglasBanner_MainMenu();
    static const std::string& oglasBanner_Multiplayer();
    static const std::string& oglasInterstitial();
    static const std::string& oglasRewarded();

    // Encrypted integers (ciphertext).
    // Coins for a won online match, and for one that ended early.
    static const std::string& dodajCoinsPobjeda();
    static const std::string& dodajCoinsPrekinuta();
    // Coins for a won match against the computer at strength 1 ... 5.
    static const std::string& dodajCoinsCPU1();
    static const std::string& dodajCoinsCPU2();
    static const std::string& dodajCoinsCPU3();
    static const std::string& dodajCoinsCPU4();
    static const std::string& dodajCoinsCPU5();
    // The power-up stock given to a guest player (its kljucGost: "gostBrojBombi", ...), and the coins.
    static const std::string& gostBroj(Pojacanje vrsta);
    static const std::string& gostBrojCoins();
    // Coins for gaining a player level, and for watching a rewarded video.
    static const std::string& osvojenLevelNagrada();
    static const std::string& oglasBrojCoinaNagrada();
    // The store price of one power-up (its kljucCijena: "cijenaBomba", ...).
    static const std::string& cijena(Pojacanje vrsta);
};
