// Sound-effect identifiers passed to the sound component's Play and Stop; the values are fixed.
#pragma once

enum class efekat : int {
    sve = 0,                     // every stoppable effect; only meaningful for Stop
    tipka = 1,                   // key or button press
    pogodjenaRijec = 2,          // the player found a word
    pogodjenaRijecSuparnik = 3,  // the opponent found a word
    svePogodjeno1Igrac = 4,      // all three words found (single player)
    odbrojavanjePoena = 5,       // points counting up (repeating)
    odbrojavanjePoena2 = 6,      // end of points counting
    partijaIzgubljena = 7,       // round lost; also the single-player time-out
    partijaPobjeda = 8,          // round won
    partijaNerjeseno = 9,        // round drawn
    bomba = 10,                  // bomb received
    zemljotres = 11,             // earthquake received (repeating until stopped)
    pomoc = 12,                  // hint used
    led = 13,                    // ice received, and ice melting
    kupi = 14,                   // purchase in the store
    igraPobjeda = 15,            // match won
    igraIzgubljena = 16,         // match lost
    osvojenNivo = 17,            // player level gained
};
