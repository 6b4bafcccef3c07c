// Whether a board and the three paths laid on it make a whole round: the check a board that comes from
// elsewhere (the other player's generator) must pass before a round is played on it.
#pragma once

#include "core/Util.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProvjeraTable {
public:
    ProvjeraTable() = delete;

    // The board of a text of exactly 25 characters (stored form, one per tile, row by row), or nothing.
    static std::optional<Tabla> IzTeksta(std::string_view slova);

    // True when every path is a chain (Putanja::Lanac) of as many tiles as its word has, no tile lies on
    // two paths, and the tiles along each path spell its word.
    static bool Cijela(const Tabla& tabla, const std::array<std::string, 3>& rijeci,
        const std::array<std::vector<int>, 3>& putevi);
};
