// The touch detector of one board tile: tells the board screens which tile the finger is over.
#pragma once

#include "platform/PointerHandler.h"

// Sits on a tile named "1" ... "25". Entering the tile (or its inner image, a child) sets stanje().tabla.polje to
// the tile's number; leaving sets it to 0. Which part of the tile catches the pointer is switched by the
// tracing code.
class PointerData : public platform::Copyable<PointerData, platform::PointerHandler> {
public:
    void awake() override;
    void onPointerEnter() override;
    void onPointerLeave() override;

private:
    int polje_ = 0;
};
