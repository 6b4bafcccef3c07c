// The record of one grid tile: its engine elements, its place on the grid and whether a bomb destroyed it.
// The elements belong to the board screen that filled the record; the record is refilled when a board
// screen starts.
#pragma once

namespace platform {
class Label;
class Picture;
}  // namespace platform

class DugmeClass {
public:
    // The tile's background picture: its colour shows selection; its element is the touch area while
    // no trace is in progress.
    platform::Picture* obj = nullptr;
    // The letter shown: one letter, or the digraph text "LJ", "NJ" or "DŽ".
    platform::Label* objText = nullptr;
    // The smaller inner picture: the touch area while a trace is in progress.
    platform::Picture* objImage = nullptr;
    // Column and row, 1 to 5.
    int posX = 0;
    int posY = 0;
    // Position of the tile inside the board, in the board's local units.
    float x = 0;
    float y = 0;
    // Destroyed by a bomb this round: it cannot be traced.
    bool bomba = false;
};
