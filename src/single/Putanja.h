// The path a finger traces over the 5 x 5 grid: cell numbers in tracing order, and the rule that edits it.
#pragma once

#include <vector>

class Putanja {
public:
    // Starts a new path on one tile (1 to 25).
    void Pocni(int polje);

    // The finger moved onto tile `polje` during a trace. A tile already on the path cuts the path back so
    // that it ends there; a neighbour of the path's end (one of eight directions) is appended; any other
    // tile changes nothing. Returns true if the path changed.
    bool IscrtajPutanju(int polje);

    void Ocisti() { put_.clear(); }
    bool Sadrzi(int polje) const;
    bool Prazna() const { return put_.empty(); }
    const std::vector<int>& put() const { return put_; }

    // True if two different tiles touch by an edge or a corner.
    static bool Susjedi(int a, int b);
    // True if `put` could be traced: at least one tile, every tile 1 to 25, each next one a neighbour of
    // the one before, none twice.
    static bool Lanac(const std::vector<int>& put);

private:
    std::vector<int> put_;
};
