// The two-player match being set up or played, against a player or the computer. Owned by Stanje.
#pragma once

#include <string>

struct StanjeMeca {
    // 1 = classic, 2 = with power-ups.
    int tipIgre = 0;
    // 1 = random opponent, 2 = friend invited by this player, 3 = invitation accepted.
    int tipIgreMP = 0;
    int LevelCPU = 0;
    // This side generates the boards of the match.
    bool igracStrana = false;
    int pobjeda = 0;
    bool protivnikNapustio = false;
    // 1 round won, 2 match won, 3 draw, 4 round lost, 5 match lost.
    int vrstaPoruke = 0;
    std::string igracSuparnikID, igracSuparnikIme;
    // The hub's ticket of the match being set up or played ("room|idA|idB|start|mac"), from its "MPo".
    std::string kartaMeca;
    std::string igracSuparnikLevel;
    std::string igracSuparnikSlika;
    int igracSuparnikSlikaNova = 0;
    // A match offered the store for an empty power-up and the player took it: the main menu opens the
    // store when it is next shown.
    bool otvoriProdavnicu = false;

    void reset() { *this = StanjeMeca{}; }
};
