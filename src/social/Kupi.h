// The store panel of the main menu: the stock the player has, a basket of the power-ups (one row each, in
// the order of `pojacanja`) composed with plus and minus, the coins that would remain, and the purchase in one step per counter, saved to the
// backend for a registered player and confirmed on the panel. A "+" beyond the coins says so.
#pragma once

#include "webapi/Baza.h"
#include "core/Pojacanja.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/Component.h"
#include "platform/Routine.h"

#include <array>
#include <string>

namespace platform {
class Button;
class Label;
}  // namespace platform

class Kupi : public platform::Component {
public:
    // The direction argument of a minus button; any other value means plus.
    static constexpr int minus = 1;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void Bombe_Click(int smjer) { Promijeni(Pojacanje::Bomba, smjer); }
    void Led_Click(int smjer) { Promijeni(Pojacanje::Led, smjer); }
    void Zemljotres_Click(int smjer) { Promijeni(Pojacanje::Zemljotres, smjer); }
    void Pomoc_Click(int smjer) { Promijeni(Pojacanje::Pomoc, smjer); }
    void Reset_Click();
    void Kupi_Click();
    void IspisiKolicinu();
    void ProvjeriStanje();
    platform::Routine KupiIzabrano();

    // The basket: kolicinaBombe, kolicinaLed, kolicinaZemljotres, kolicinaPomoc in the order of `pojacanja`.
    std::array<int, pojacanja.size()> kolicina{};
    int trenutniCoins = 0;
    Baza baza;
    ZasticeneVrijednosti sifra;

private:
    void Promijeni(Pojacanje vrsta, int smjer);
    int Cijena(Pojacanje vrsta) const;

    // The line under the rows: why a "+" added nothing, or that the purchase went through (empty: nothing).
    void Poruka(const char* kljuc);

    std::array<platform::Label*, pojacanja.size()> kolicinaTxt{}, cijenaTxt{}, stanjeTxt{};
    std::array<platform::Button*, pojacanja.size()> btnL{}, btnD{};
    platform::Label *coinsTxt = nullptr, *coinsMainTxt = nullptr, *coinsNaslovTxt = nullptr, *porukaTxt = nullptr;
    platform::Button *resetBtn = nullptr, *kupiBtn = nullptr;
};
