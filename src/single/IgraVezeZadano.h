// The board screens' outside calls as wired in this build: the score upload through Baza, the presence
// connection through NoobHub (poll, keep-alive, reconnect), the full-screen advertisement and the main
// menu's banner through the house advertising layer; a finished game counts for the rating prompt through
// brojiPartiju, which start-up sets.
#pragma once

#include "platform/AdTypes.h"
#include "hub/PrijemPrisustva.h"
#include "single/IgraVeze.h"

#include <functional>
#include <memory>

class Baza;
namespace platform {
class HouseAds;
class InterstitialAd;
}  // namespace platform

class IgraVezeZadano : public IgraVeze {
public:
    IgraVezeZadano();
    ~IgraVezeZadano() override;

    void Pocni(const Ekran& ekran) override;
    void PosaljiPoene(TabelaPoena tabela, int pobjeda) override;
    void PosaljiData() override;
    void PrijaviVaranje(const std::string& razlog) override;
    // Calls brojiPartiju (nothing while it is unset).
    void PrijaviRijec(const std::string& rijec, RazlogPrijave razlog) override;
    void DodajOdigranuPartiju() override;
    // The rating prompt's game counter (the app shell's OcjenaPrefs::Dodaj), set by start-up.
    static inline std::function<void()> brojiPartiju;
    void UnistiBanerGlavnogMenija() override;
    void UnistiBanerMultiplayera() override;
    void UcitajOglas() override;
    bool OglasUcitan() const override;
    void PrikaziOglas() override;
    // Handles "GmZ", "CnGmZ" and "DP" addressed to this player; every entry is consumed ("0|0").
    void ReceiveDataServer1() override { prisustvo_.ReceiveData(); }
    void OdrzavajVezu() override;
    bool PonovoPovezi() override;
    void ZatvoriVezu() override;

private:
    // The house advertising layer, set up on first use.
    platform::HouseAds& Oglasi() const;

    Ekran ekran_;
    // The screen's full-screen advertisement and its request, made when the screen starts.
    std::weak_ptr<platform::InterstitialAd> interstitialOglas;
    platform::AdRequest request_add;
    std::unique_ptr<Baza> baza_;
    PrijemPrisustva prisustvo_;
};
