// A picture that fades in when its object first starts (hint arrows and similar pointers).
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {
class Graphic;
}

class Pomoc_Strelica : public platform::Copyable<Pomoc_Strelica> {
public:
    void start() override;

    // Its own picture (or label); found on the element when not set.
    platform::Graphic* objekat = nullptr;
    // The picture's colour with the current opacity.
    platform::Color boja;

private:
    platform::Routine Pojavi();
};
