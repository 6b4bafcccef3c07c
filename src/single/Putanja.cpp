// The traced path and its editing rule.
#include "single/Putanja.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {
// Keeps a traced path in which no tile occurs twice and each tile touches the one before it.
bool Polje(int p) { return p >= 1 && p <= 25; }
}  // namespace

void Putanja::Pocni(int polje)
{
    assert(Polje(polje) && "a trace starts on a tile 1..25");
    put_.assign(1, polje);
}

bool Putanja::IscrtajPutanju(int polje)
{
    assert(Polje(polje) && "the finger can only move onto a tile 1..25");
    auto it = std::find(put_.begin(), put_.end(), polje);
    if (it != put_.end()) {
        // Already the path's end, so there is nothing to cut.
        if (it + 1 == put_.end())
            return false;
        // With path 1, 2, 3, 8, moving onto 2 leaves 1, 2.
        put_.erase(it + 1, put_.end());
        return true;
    }
    if (!put_.empty() && Susjedi(put_.back(), polje)) {
        put_.push_back(polje);
        return true;
    }
    return false;
}

bool Putanja::Sadrzi(int polje) const
{
    return std::find(put_.begin(), put_.end(), polje) != put_.end();
}

bool Putanja::Susjedi(int a, int b)
{
    if (!Polje(a) || !Polje(b) || a == b)
        return false;
    // Rows and columns are compared because numbers mislead: 5 and 6 are consecutive but lie in
    // columns 4 and 0, so they do not touch.
    int redA = (a - 1) / 5, kolA = (a - 1) % 5;
    int redB = (b - 1) / 5, kolB = (b - 1) % 5;
    return std::abs(redA - redB) <= 1 && std::abs(kolA - kolB) <= 1;
}

bool Putanja::Lanac(const std::vector<int>& put)
{
    if (put.empty() || !Polje(put.front()))
        return false;
    for (auto it = put.begin() + 1; it != put.end(); ++it)
        if (!Susjedi(*(it - 1), *it) || std::find(put.begin(), it, *it) != it)
            return false;
    return true;
}
