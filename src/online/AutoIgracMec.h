// The demo player of the match screens: on whichever match screen is up it plays the running round
// through real pointer events (words, some of them mistaken, and in "Fun" an attack now and then while
// it has one), presses the result panel's end button, and on the main menu starts the next match the
// way its kind of match starts (StartMeca). The end-to-end tests and the match benchmarks use it.
#pragma once

#include "single/AutoIgrac.h"

class Mec;

class AutoIgracMec : public platform::Copyable<AutoIgracMec, AutoIgrac> {
public:
    // Chance, before each word, of firing an attack while the fun panel allows one.
    double vjerovatnocaNapada = 0.3;
    // Matches after which it presses "Rematch" (against a player) instead of the end button.
    int revansi = 0;

    void start() override;

    // Matches finished through the end button (and of those, won), and attacks fired, since it started.
    int mecevi() const { return mecevi_; }
    int pobjede() const { return pobjede_; }
    int napadi() const { return napadi_; }
    // Attacks that reached this player's board.
    int primljeniNapadi() const { return primljeniNapadi_; }

protected:
    // On the main menu: sets the next match up and leaves for it. The plain demo player only waits.
    virtual platform::Routine StartMeca();
    // From the main menu: through the first run's panels and the login (ProdjiMeni), then the two-player
    // button and its first-time tutorial. Ends with the mode picker's base panel on screen
    // (NaIzboruModa), unless the login or the picker could not be reached.
    platform::Routine OtvoriIzborModa();
    bool NaIzboruModa();

private:
    platform::Routine Igraj();
    platform::Routine IgrajRundu();
    // Presses "Rematch" when the panel offers it and waits for the outcome: revansPoceo_ when the next
    // match started; otherwise the end button is still to press.
    platform::Routine Revans();
    // Every frame: counts the attacks that reach the board (an interference panel coming up) and reports
    // each word struck through, own or the opponent's.
    platform::Routine Prati();
    // Fires one of the attacks the player still has, through its button.
    platform::Routine Napadni(Mec& mec);
    // The OK button of a panel that ends the match early, when one is up, or nullptr.
    const char* PanelPrekida();
    // The match controller of the current screen, or nullptr.
    Mec* Ekran();

    int mecevi_ = 0;
    int pobjede_ = 0;
    int napadi_ = 0;
    int primljeniNapadi_ = 0;
    // On the main menu since the last match.
    bool naMeniju_ = false;
    bool revansPoceo_ = false;
};
