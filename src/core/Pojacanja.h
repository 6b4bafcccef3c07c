// The power-ups, one row each: everything the game keeps per power-up outside its own effect component
// (the stock, the build-configuration keys, the sound, the layout names, the backend counter). Code that
// does the same for every power-up iterates over `pojacanja`, so a new one is a row here, its effect
// component, its sound and its layout elements.
#pragma once

#include "core/StanjeProfila.h"
#include "core/efekat.h"

#include <array>
#include <string>

// In the order of the store's rows, of the backend's counters and of the match's buttons. The first three
// are the attacks (Smetnja keeps their values).
enum class Pojacanje { Bomba = 0,
    Led = 1,
    Zemljotres = 2,
    Pomoc = 3 };

struct OpisPojacanja {
    Pojacanje vrsta;
    // The effect component's name, and the suffix of the match screen's "dugme", "broj" and "smetnja"
    // elements ("dugmeBomba").
    const char* ime;
    // The prefix of the store row's elements ("bombeTxt", "cena_bombeTxt", "stanje_bombeTxt", "bombeBtnL",
    // "bombeBtnD") and the statistics panel's label ("stat_bombeTxt").
    const char* red;
    // The player's stock (ciphertext) in the profile.
    std::string StanjeProfila::*stanje;
    // Build-configuration keys (ciphertext values): the start stock, a guest's stock, the store price.
    const char* kljucStanja;
    const char* kljucGost;
    const char* kljucCijena;
    // Played when it strikes a board (the attacks) or is used (the hint).
    efekat zvuk;
    // The stock's parameter in the backend's counter save ("addDataNovi"); the counters' answer holds the
    // stocks after the coins in this table's order.
    const char* parametar;
    // Fired at the opponent's board; otherwise used on one's own.
    bool napad;
};

inline constexpr std::array<OpisPojacanja, 4> pojacanja{{
    {Pojacanje::Bomba, "Bomba", "bombe", &StanjeProfila::stanjeBomba, "stanjeBomba", "gostBrojBombi", "cijenaBomba",
        efekat::bomba, "b", true},
    {Pojacanje::Led, "Led", "led", &StanjeProfila::stanjeLed, "stanjeLed", "gostBrojLed", "cijenaLed", efekat::led, "l",
        true},
    {Pojacanje::Zemljotres, "Zemljotres", "zemljotres", &StanjeProfila::stanjeZemljotres, "stanjeZemljotres",
        "gostBrojZemljotres", "cijenaZemljotres", efekat::zemljotres, "z", true},
    {Pojacanje::Pomoc, "Pomoc", "pomoc", &StanjeProfila::stanjePomoc, "stanjePomoc", "gostBrojPomoc", "cijenaPomoc",
        efekat::pomoc, "p", false},
}};

// The row of `vrsta`.
constexpr const OpisPojacanja& opis(Pojacanje vrsta) { return pojacanja[static_cast<std::size_t>(vrsta)]; }

// Every row sits at its kind's index, which opis relies on.
static_assert([] {
    for (std::size_t i = 0; i < pojacanja.size(); ++i)
        if (static_cast<std::size_t>(pojacanja[i].vrsta) != i) return false;
    return true;
}());
