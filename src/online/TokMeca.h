// The running state of a match on one screen: the round, the clock, the counts of both players and the
// flags that decide a round once. The match screen (Mec) holds it, its round flow (RundeMeca) moves it on,
// and the opponents and tests read it by these names.
#pragma once

#include <algorithm>

struct TokMeca {
    // Result kinds written to stanje().mec.vrstaPoruke for the result panel.
    enum Ishod { PobjedaRunda = 1,
        PobjedaKraj = 2,
        NerjesenRezultat = 3,
        IzgubljenRunda = 4,
        IzgubljenKraj = 5 };

    int poeniSuparnik = 0;
    int pobjedaSuparnik = 0;
    int pogodjenoJa = 0;
    int pogodjenoSuparnik = 0;
    int runda = 1;
    float vrijeme = 61;
    bool vrijemeAktivno = false;
    // Whole seconds since start when the application was paused.
    int vrijemePauza = 0;
    bool vrijemeVecZaustavljeno = false;
    bool vrijemeSuparnikIsteklo = false;
    // A round has started since the last round change.
    bool igraSpremna = false;
    // Real time (engine seconds, pauses included) at which the current round began: the opponent's clock
    // runs on while this application is paused.
    double pocetakRunde = 0;
    bool jaZavrsio = false;
    // The opponent's three finds of this round are counted (a repeat must not count twice).
    bool suparnikZavrsio = false;
    // The round (or the match) has an outcome; later outcomes of the same round are dropped.
    bool rundaOdlucena = false;
    // The match has ended (won or lost); nothing changes its result any more.
    bool mecGotov = false;

    // The second of the round now (0 at its start, 60 in its last second).
    int SekundaRunde() const { return std::clamp(static_cast<int>(61 - vrijeme), 0, 60); }
};
