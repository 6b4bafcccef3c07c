// The store panel of the main menu: the stock the player has, a basket of the four power-ups composed with
// plus and minus, the coins that would remain, and the purchase in one step per counter, saved to the
// backend for a registered player and confirmed on the panel. A "+" beyond the coins says so.
#pragma once

#include "webapi/Baza.h"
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
    // The four power-ups in the order of the panel's rows: bomb, ice, earthquake, hint.
    enum Stavka { Bomba = 0,
        Led = 1,
        Zemljotres = 2,
        Pomoc = 3 };
    // The direction argument of a minus button; any other value means plus.
    static constexpr int minus = 1;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void Bombe_Click(int smjer) { Promijeni(Bomba, smjer); }
    void Led_Click(int smjer) { Promijeni(Led, smjer); }
    void Zemljotres_Click(int smjer) { Promijeni(Zemljotres, smjer); }
    void Pomoc_Click(int smjer) { Promijeni(Pomoc, smjer); }
    void Reset_Click();
    void Kupi_Click();
    void IspisiKolicinu();
    void ProvjeriStanje();
    platform::Routine KupiIzabrano();

    std::array<int, 4> kolicina{};  // kolicinaBombe, kolicinaLed, kolicinaZemljotres, kolicinaPomoc
    int trenutniCoins = 0;
    Baza baza;
    ZasticeneVrijednosti sifra;

private:
    void Promijeni(Stavka stavka, int smjer);
    int Cijena(Stavka stavka) const;

    // The line under the rows: why a "+" added nothing, or that the purchase went through (empty: nothing).
    void Poruka(const char* kljuc);

    std::array<platform::Label*, 4> kolicinaTxt{}, cijenaTxt{}, stanjeTxt{};
    std::array<platform::Button*, 4> btnL{}, btnD{};
    platform::Label *coinsTxt = nullptr, *coinsMainTxt = nullptr, *coinsNaslovTxt = nullptr, *porukaTxt = nullptr;
    platform::Button *resetBtn = nullptr, *kupiBtn = nullptr;
};
