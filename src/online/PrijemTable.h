// The other side of the round start: what the board generator has sent of the next round so far (the
// words of "Start", the letters of "Start2", the paths of "Start3" to "Start5"), kept apart from the
// round's state until all of it has come and makes a whole board.
#pragma once

#include "core/Util.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PrijemTable {
public:
    // "Start": the round's three words, 4 to 9 tiles each and 22 together; whatever was held of an earlier
    // board is dropped either way. False (nothing held) when the words cannot be a board's.
    bool Rijeci(std::string_view r1, std::string_view r2, std::string_view r3);
    // "Start2": the 25 letters. Any other text is refused and leaves no letters held.
    void Slova(std::string_view slova);
    // "Start3" to "Start5" (rijec 1 to 3): the path of that word from fields 2 to its length + 1 of the
    // payload; fields after them are not read. A missing field, or one that is not a number, leaves no
    // path held for the word.
    void Put(std::string_view poruka, int rijec);
    // Nothing held any more (the round began on the board, or a new one is awaited).
    void Isprazni();

    // Every piece has come and they make a whole board (ProvjeraTable::Cijela).
    bool Cijela() const;

    const std::array<std::string, 3>& rijeci() const { return rijeci_; }
    // The letters as they came in "Start2" (valid only when Cijela).
    const std::string& slova() const { return slova_; }
    // The path of word 1 to 3 (valid only when Cijela).
    const std::vector<int>& put(int rijec) const { return *putevi_[static_cast<std::size_t>(rijec - 1)]; }

private:
    std::array<std::string, 3> rijeci_;
    std::optional<Tabla> tabla_;
    std::string slova_;
    std::array<std::optional<std::vector<int>>, 3> putevi_;
};
