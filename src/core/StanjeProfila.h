// The player's profile and login state. poeni, coins and the power-up stocks hold ciphertext only.
// Owned by Stanje.
#pragma once

#include <string>

struct StanjeProfila {
    std::string igracID;
    std::string igracIme;
    std::string igracSifra;
    // The player's avatar picture (a picture asset name).
    std::string igracSlika;
    int igracSlikaNova = 0;
    int igracLevel = 0;
    int igracXP = 0;
    int igracXPSledeciNivo = 0;
    std::string poeni;
    std::string coins;
    std::string stanjeBomba, stanjeLed, stanjeZemljotres, stanjePomoc;

    bool ulogovanBaza = false;
    bool ulogovan = false;
    bool ulogovanKaoGost = false;
    bool automatskoLogovanje = false;
    bool sakrijSifru = false;

    void reset() { *this = StanjeProfila{}; }
};
