// The rating prompt: counts finished games and asks for a store rating after more than 30 of them,
// until the player rates or refuses for good.
#pragma once

#include "platform/Component.h"

// On the rating prompt panel, whose buttons "sada", "kasnije" and "neprikazuj" it wires (each answer
// closes the panel). The counting works without a panel (static).
class OcjenaPrefs : public platform::Component {
public:
    void start() override;

    // Creates the counters on first use and loads the count into stanje().uredjaj.brojOdigranihPartija.
    static void Check();
    // One more finished game, unless the player has rated or refused.
    static void Dodaj();
    // True when more than 30 games were counted (the count restarts from 0 in memory).
    static bool VrijemeZaPoruku();

    void OcijeniSada();
    void OcijeniKasnije();
    void NeprikazujViseOcjenu();
};
