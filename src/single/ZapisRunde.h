// What one round leaves for its review: the three words with their tile paths, who found each and in which
// second of the round, and how the round ended. The board screens fill it as the round goes.
#pragma once

#include <array>
#include <string>
#include <vector>

struct ZapisRijeci {
    std::string rijec;     // stored form
    std::vector<int> put;  // cells as the board showed them when the round ended
    // The second of the round in which this player / the opponent found the word, -1 for not at all.
    int ja = -1;
    int suparnik = -1;
};

struct ZapisRunde {
    int runda = 0;
    // The round's outcome for this player (stanje().mec.vrstaPoruke's kinds; 0 while it runs).
    int ishod = 0;
    std::array<ZapisRijeci, 3> rijeci{};

    // A new round on the board of stanje().tabla.rijec1-3 and putRijeci1-3: nobody has found anything yet.
    static ZapisRunde Nova(int runda);
    // Takes the paths of stanje().tabla again (an earthquake may have moved the words during the round).
    void UzmiPuteve();
    // The words this player did not find (0-based, in the order 1, 2, 3).
    std::vector<int> Nenadjene() const;
};
