// The board and round state of the board screens, with the current language's word lists and translations
// that the boards are drawn from. Owned by Stanje; a board screen re-initialises what it uses when it starts.
#pragma once

#include "core/DugmeClass.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

struct StanjeTable {
    // Tile under the finger (1-25), 0 over no tile; written by the tile touch detector.
    int polje = 0;
    // The board's tile records, slots 1-25 (slot 0 is never used); filled when a board screen starts.
    std::array<DugmeClass, 26> dugme{};
    // Current language's words of 4 ... 9 characters, stored form, in file order.
    std::vector<std::string> pitanje4, pitanje5, pitanje6, pitanje7, pitanje8, pitanje9;
    // Current language's letters; entry 0 is never used as a filler.
    std::vector<std::string> alfabet;
    // The three hidden words of the current board, stored form.
    std::string rijec1, rijec2, rijec3;
    // Word 1/2/3 already found in this round.
    bool rijec1Pog = false, rijec2Pog = false, rijec3Pog = false;
    // Tile paths (cell numbers, first letter first) of the three words on the current board.
    std::vector<int> putRijeci1, putRijeci2, putRijeci3;
    // Words used since the list was last cleared; none of them is chosen again.
    std::vector<std::string> vecIzabraneRijeci;
    // Hand-shake between the level-complete banner (sets it after its entrance) and the points count-up
    // (clears it when done).
    bool animZavrsiliNivo = false;

    // "EN", "NJ" (German), "FR", "HR" or "SR"; empty before a first choice.
    std::string jezik;
    // Translation key -> text of the current language.
    std::unordered_map<std::string, std::string> prevod;

    void reset() { *this = StanjeTable{}; }
};
