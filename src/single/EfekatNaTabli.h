// What the power-up effects on the board (Bomba, Led, Zemljotres) have in common: showing the effect's
// panel starts its one routine, which hides the panel when the effect is over; hiding the panel, early or
// by the routine, stops it and puts the board back. Their elements are found by name unless the screen set
// them before the component woke.
#pragma once

#include "platform/Component.h"

class EfekatNaTabli : public platform::Component {
public:
    static constexpr const char* kPozicija = "slovaCanvas";

    void onEnable() final;
    void onDisable() final;

    // The board panel the effect works in.
    platform::Element* pozicija = nullptr;

protected:
    // The effect, from its panel shown until Zavrsi.
    virtual platform::Routine Efekat() = 0;
    // Takes off the board what the effect put there (or puts back what it moved).
    virtual void Ocisti() = 0;
    // The effect is over: its panel hides.
    void Zavrsi();
    // Leaves `polje` as the screen set it, or else sets it to the screen's element `ime`; false, with the
    // game stopped through fail(), when the screen has none.
    bool Nadji(platform::Element*& polje, const char* ime);
};
