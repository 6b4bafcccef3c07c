// The match's fun panel: attacks on the opponent and the hint on the own board, paid from the player's
// power-ups, the store offer when one has run out, and the attacks received. Mec owns it; it sees only
// the screen's layout references and the match state.
#pragma once

#include "core/Pojacanja.h"
#include "online/Protivnik.h"

#include <string>

struct EkranMeca;
class IgraVeze;
struct TokMeca;
class ZasticeneVrijednosti;

class SmetnjeMeca {
public:
    SmetnjeMeca(EkranMeca& ekran, const TokMeca& tok, ZasticeneVrijednosti& sifra, Protivnik& protivnik, IgraVeze& veze);

    // Fires an attack (one per round) or offers the store when none is left.
    void Ispali(Smetnja smetnja);
    void Ispali_Pomoc();
    // An attack reached this player's board (dropped once this player found all three words).
    void PrimiNapad(Smetnja smetnja);
    // Hides the bomb, ice, hint and earthquake panels that are shown.
    void IskljuciSmetnje();
    // The counts on the buttons, an empty one faded.
    void ProvjeriStanjeDugmica();
    // Offers the store (after the match) for a power-up with none left.
    void PonudiProdavnicu();
    void NemaZalihe_DugmeDA();

private:
    // The player's stock (ciphertext) of the attack.
    std::string& Zaliha(Smetnja smetnja);

    EkranMeca& ekran_;
    const TokMeca& tok_;
    ZasticeneVrijednosti& sifra_;
    Protivnik& protivnik_;
    IgraVeze& veze_;
};
