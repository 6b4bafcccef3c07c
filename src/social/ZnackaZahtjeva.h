// The badge on a button that leads to the friend requests: the number of requests waiting
// (stanje().drustvo.zahtjevi), hidden while none wait or the player is a guest.
#pragma once

#include "platform/Component.h"

#include <cstddef>

namespace platform {
class Element;
class Label;
}  // namespace platform

// On the button; its badge is the child named after the button + "Znacka", with a label for the number.
class ZnackaZahtjeva : public platform::Copyable<ZnackaZahtjeva> {
public:
    static constexpr const char* kZnacka = "Znacka";

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void Osvjezi();

    platform::Element* znacka_ = nullptr;
    platform::Label* broj_ = nullptr;
    // What the badge shows now; the label changes only when the count does.
    std::size_t prikazano_ = static_cast<std::size_t>(-1);
};
