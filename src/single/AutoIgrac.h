// The demo player: plays single player through real pointer events at a human pace, with a few
// mistakes. It is the game's attract mode, the end-to-end test's player and the benchmark's workload.
#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class Single;

// Lives on a surviving object: on "Single" it traces the hidden words, on the game-over and pause
// panels it presses their buttons, and on the main menu it starts the next game.
class AutoIgrac : public platform::Copyable<AutoIgrac> {
public:
    // Chance that a trace is a mistake (a wrong path, or a word traced one tile too far).
    double vjerovatnocaGreske = 0.15;
    // Seconds the finger takes from one tile to the next.
    double sekundiPoPolju = 0.14;

    // Puts a demo player on a new surviving element of `engine`; `seed` makes its choices repeatable.
    static AutoIgrac& Pokreni(platform::Engine& engine, std::uint64_t seed);

    void start() override;

    // Words the player finished and traces it got wrong on purpose, since it started.
    int pogodjeno() const { return pogodjeno_; }
    int greske() const { return greske_; }

    // The main menu's one-player button.
    static constexpr const char* dugmeJedanIgrac = "igrac1Btn";
    // The name it types for a guest login (capitals, as the keys show them).
    std::string imeGosta = "ROBO";
    // When a name is set, the login is with this account through the login window instead (made there
    // first when it is new), typed in capitals as the keys show them.
    std::string nalog, sifra;

protected:
    // The pieces a demo player of another board screen is made of (the board's tiles and the word
    // flags and paths in stanje().tabla are the same on every board screen).
    // One trace at the first word not found yet, or by chance a mistaken one; counted above.
    platform::Routine PokusajRijec();
    // Presses tile put[0], drags over the rest and lifts; an empty path traces nothing.
    platform::Routine Prevuci(std::vector<int> put);
    // Presses and releases the button `dugme` when it is on screen.
    platform::Routine Pritisni(const char* dugme);
    bool Slucaj(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    double Izmedju(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }

    // On the main menu: through the first run's language picker (English) and tutorial, then, when nobody
    // is logged in, a guest login with `ime` typed on the guest keyboard; a failed login's message is
    // closed and the player goes on without one. Ends on the menu.
    platform::Routine ProdjiMeni(std::string ime);
    // Presses the keys of keyboard panel `panel` that show the letters of `rijec`.
    platform::Routine Kucaj(std::string panel, std::string rijec);
    // Presses the field button `polje` of the login window and types `tekst` over what its keyboard holds.
    platform::Routine Upisi(const char* polje, std::string tekst);
    // The element is on screen.
    bool Vidljivo(const char* ime);
    // A full-screen advertisement covers whatever screen is below until it is closed; the player closes
    // it with its close button after a look.
    bool OglasOtvoren();
    platform::Routine ZatvoriOglas();

    std::mt19937_64 random_;

private:
    // The login window with `nalog`: makes the account and picks an avatar; when it cannot be made (the
    // name is taken, or this device has made one) logs in with it. Failures' messages are closed.
    platform::Routine PrijaviNalog();
    // Waits up to 10 s for the login or for `element` or a message to come up; closes a message.
    platform::Routine CekajPrijavu(const char* element);
    platform::Routine Igraj();
    // On the main menu: ProdjiMeni, then one player.
    platform::Routine IgrajMeni();
    platform::Routine IgrajNivo();
    // The single-player controller of the current screen, or nullptr.
    Single* Ekran();
    // The canvas point of tile k's centre on the current screen.
    platform::Vec2 Centar(int k);
    // A random walk of `duzina` tiles from a random start (not a word, most likely).
    std::vector<int> Lutanje(int duzina);

    int pogodjeno_ = 0;
    int greske_ = 0;
};
