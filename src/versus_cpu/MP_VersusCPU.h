// The screen "MP_VersusCPU": the match core (Mec) played against the computer. This is the opponent the
// core plays with: it lays out each round's board itself, starts the computer's routine (CpuLogika) with
// the round and passes the player's attacks on to it; the computer's finds and attacks reach the core
// through PartijaMeca.
// No opponent messages, no connection checks and no score for the backend in this mode.
#pragma once

#include "online/Protivnik.h"
#include "versus_cpu/CpuLogika.h"
#include "versus_cpu/PartijaMeca.h"

namespace platform {
class Engine;
}

class MP_VersusCPU : public Protivnik {
public:
    // The computer's name and picture on the match screen.
    static constexpr const char* kIme = "CPU";
    static constexpr const char* kSlika = "cpu";

    // `random` (the platform's shared source unless given) must outlive the screen.
    explicit MP_VersusCPU(RandomSource& random = RandomSource::shared());

    // Sets up a match the way the mode picker does before it loads the screen: the computer's strength
    // (1 ... 5), the match type (1 "Classic", 2 "Fun") and the computer as the opponent.
    static void Pripremi(int levelCPU, int tipIgre);
    // Registers the screen "MP_VersusCPU" and the component kinds of its layout.
    static void Registruj(platform::Engine& engine);

    // --- The opponent of the match core ---
    void Pocni(Mec& mec) override;
    void NovaRunda() override;
    void JaPogodio(int, int) override {}
    void JaZavrsio(int) override {}
    void MojeVrijemeIsteklo(int pogodjeno) override;
    void Napad(Smetnja smetnja) override;
    void RundaGotova() override;
    void MecGotov(bool) override {}
    void Izlazak() override {}
    void Zatvori() override {}
    void Pauza() override {}
    void Nastavak(int sekundi) override;
    Nagrada NagradaPobjede() const override;

    // The match as the computer sees it, and the computer that plays it (given the match at construction).
    PartijaMeca partija;
    CpuLogika cpu;

private:
    // The round begins: the computer's routine and the core's clock.
    void Pocetak();

    Mec* mec_ = nullptr;
};
