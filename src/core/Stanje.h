// The game state the screens share, in groups with one job each: the player's profile, the board and round,
// the match, the social state, the server connections and the device's own. One instance for the game
// process, reached through stanje(); reset() puts every group back to its start values, so a field added to
// a group is reset with it. Everything here is touched on the main thread only.
#pragma once

#include "core/StanjeDrustva.h"
#include "core/StanjeMeca.h"
#include "core/StanjeProfila.h"
#include "core/StanjeTable.h"
#include "core/StanjeUredjaja.h"
#include "core/StanjeVeze.h"

struct Stanje {
    StanjeProfila profil;
    StanjeTable tabla;
    StanjeMeca mec;
    StanjeDrustva drustvo;
    StanjeVeze veza;
    StanjeUredjaja uredjaj;

    // Copies the start values held in the build configuration, as ciphertext, into the power-up stocks
    // (profil.stanjeBomba, ...) and the backend address and key (veza.bazaAdresaNOVA, veza.bazaKljuc). Runs at
    // start-up, after the configuration (with its command-line overrides) is installed.
    void Pokretanje();
    // Every group back to its start values; Pokretanje is not repeated.
    void reset();
};

// The state of this game process; app::connectGameServices prepares it at start-up.
Stanje& stanje();
