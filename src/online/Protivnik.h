// The opponent of a match, as the match core (Mec) sees it: the core tells it every own event and asks it
// for each round's board; it answers through the core's Suparnik* operations. The two match screens
// differ only in this object: the player at the other end of the hub (MrezniProtivnik) or the computer.
//
// How an opponent plugs in:
//   class Racunar : public Protivnik { ... };
//   screens.add(ImenaEkrana::MPVersusCPU, {.layout = Mec::kLayout, .build = {}, .controller = [] {
//       return std::make_unique<Mec>(std::make_unique<Racunar>()); }});
// Order of calls: Pocni once when the screen starts (then PocetakKadra first in every frame), then per round NovaRunda -> (the opponent shows the
// board with Mec::NapraviTablu / UbaciSlovaUMrezu or PrikaziSlova, then calls Mec::PocniRundu) -> own
// events (JaPogodio, JaZavrsio, MojeVrijemeIsteklo, Napad) -> RundaGotova at the outcome -> NovaRunda
// 3.5 s later, until MecGotov. Izlazak, Zatvori, Pauza and Nastavak may come at any time.
// Everything runs on the frame thread; timers and routines the opponent needs run on the Mec component
// (mec.every, mec.startRoutine) and end with the screen.
#pragma once

#include "core/Pojacanja.h"

#include <algorithm>
#include <string>

class Mec;

// The three attacks a player can fire at the other's board: the attack rows of `pojacanja`, with their values.
enum class Smetnja { Bomba,
    Led,
    Zemljotres };

// The power-up row of an attack, and the attack of a power-up whose row has `napad`.
constexpr Pojacanje PojacanjeSmetnje(Smetnja smetnja) { return static_cast<Pojacanje>(smetnja); }
constexpr Smetnja SmetnjaPojacanja(Pojacanje vrsta) { return static_cast<Smetnja>(vrsta); }
// Each attack names its own row, and every attack row has an attack.
static_assert(PojacanjeSmetnje(Smetnja::Bomba) == Pojacanje::Bomba && PojacanjeSmetnje(Smetnja::Led) == Pojacanje::Led &&
    PojacanjeSmetnje(Smetnja::Zemljotres) == Pojacanje::Zemljotres);
static_assert(std::ranges::count_if(pojacanja, [](const OpisPojacanja& p) { return p.napad; }) == 3 &&
    opis(Pojacanje::Bomba).napad && opis(Pojacanje::Led).napad && opis(Pojacanje::Zemljotres).napad);

class Protivnik {
public:
    // The rewards of a won match (the result panel grants them): the coins badge's text (none leaves it
    // unset), the coins added and the experience added.
    struct Nagrada {
        std::string oznaka;
        int coins = 0;
        int xp = 0;
    };

    virtual ~Protivnik() = default;

    // The screen has started: layout bound, round state reset, word lists loaded. Start timers here.
    virtual void Pocni(Mec& mec) = 0;
    // First thing in every frame after Pocni, before the core's own update: an opponent at the far end of a
    // connection applies what has arrived, so it shows in this frame.
    virtual void PocetakKadra() {}
    // A round is to be prepared (after set-up and after each round result). The round begins when the
    // opponent calls Mec::PocniRundu.
    virtual void NovaRunda() = 0;

    // This player found word `rijec` (1 to 3) worth `poeni`.
    virtual void JaPogodio(int rijec, int poeni) = 0;
    // This player found the third word; `bonus` is the time bonus added.
    virtual void JaZavrsio(int bonus) = 0;
    // This player's clock ran out with `pogodjeno` words found. The core waits until the opponent reports
    // its own count through Mec::SuparnikuIstekloVrijeme.
    virtual void MojeVrijemeIsteklo(int pogodjeno) = 0;
    // This player fired an attack (already paid for).
    virtual void Napad(Smetnja smetnja) = 0;
    // The round has been decided; the opponent stops acting in it.
    virtual void RundaGotova() = 0;
    // The match has ended: `pobijedio` true for a won match.
    virtual void MecGotov(bool pobijedio) = 0;

    // This player leaves through the leave dialog (the core then loads the main menu).
    virtual void Izlazak() = 0;
    // The screen is being left through the result panel's end button: close what the opponent opened.
    virtual void Zatvori() = 0;

    // The application was paused (the core has stopped the clock and recorded Mec::vrijemePauza and
    // Mec::vrijemeVecZaustavljeno).
    virtual void Pauza() = 0;
    // The application resumed after `sekundi` whole seconds; the opponent decides what the pause costs
    // (it restarts the clock with vrijemeAktivno = !vrijemeVecZaustavljeno when the match goes on).
    virtual void Nastavak(int sekundi) = 0;

    // What a won match is worth, asked by the result panel when it grants the rewards.
    virtual Nagrada NagradaPobjede() const = 0;
};
