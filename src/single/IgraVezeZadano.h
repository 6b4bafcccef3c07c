// The board screens' outside calls as wired in this build: the score upload through Baza, the presence
// connection through NoobHub (poll, keep-alive, reconnect). The rating counter, the main menu's banner
// and the full-screen advertisement have no part in the build yet: those calls do nothing, which is
// also what a player who is not logged in gets.
#pragma once

#include "single/IgraVeze.h"

#include <memory>

class Baza;

class IgraVezeZadano : public IgraVeze {
public:
    IgraVezeZadano();
    ~IgraVezeZadano() override;

    void Pocni(const Ekran& ekran) override;
    void PosaljiPoene(char tabela, int pobjeda) override;
    void DodajOdigranuPartiju() override;
    void UnistiBanerGlavnogMenija() override;
    void UcitajOglas() override;
    bool OglasUcitan() const override;
    void PrikaziOglas() override;
    // Handles "GmZ", "CnGmZ" and "DP" addressed to this player; every entry is consumed ("0|0").
    void ReceiveDataServer1() override;
    void OdrzavajVezu() override;
    bool PonovoPovezi() override;
    void ZatvoriVezu() override;

private:
    Ekran ekran_;
    std::unique_ptr<Baza> baza_;
};
