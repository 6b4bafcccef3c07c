// The controller of the matchmaking screen "Multiplayer": opens the match connection, finds an opponent
// (a random one of the match type, language and a widening level range, or the invited friend), exchanges
// the two players' cards, counts down 6 s and loads "MP_Classic".
#pragma once

#include "hub/PrijemPrisustva.h"
#include "platform/Controller.h"

#include <functional>
#include <string>

namespace platform {
class Button;
class Element;
class Label;
class Picture;
}  // namespace platform

class Multiplayer : public platform::Controller {
public:
    void bind(platform::LayoutBinder& bind) override;
    void start() override;
    void update() override;
    void onPause() override;
    void onResume() override;
    // Closed while matching: the other side is told, as by the cancel button.
    void onQuit() override;

    // Seconds of a random search without an opponent before the screen says so and offers the computer or
    // the English queue.
    static constexpr double cekanjeUJeziku = 20;
    // Starts a match against the computer of the current match type (the versus-computer screen sets it).
    static inline std::function<void(platform::Engine&)> igrajProtivRacunara;

    // The level range sent in "MO" for the next attempt: attempt 1 to 5 give 1, 3, 7, 11 and 30; from the
    // fifth attempt on it stays 30. pocniPonovo starts again at attempt 1.
    int OdrediTrazeniNivoProtivnika(bool pocniPonovo);

    // Pairing poll (a random opponent, or the invited friend): the hub's "MPo" with the match ticket.
    void ReceiveData();
    // Card exchange poll: "Tu", "Ime", "Izl", "PrOd".
    void ReceiveDataIgra();
    // Presence poll of this screen: a declined invitation ("OdPr"), invitations recorded silently.
    void ReceiveDataServer1() { prisustvo_.ReceiveData(); }
    // A new matchmaking attempt with a wider range (every 10 s until the opponent's card arrives).
    void PokusajOpet();
    void Odustani_Click();
    void UcitajIgru();
    void TipkaZvuk();

    // --- Screen elements, bound by name from the layout ---
    platform::Element *pozadinaTrazenje = nullptr, *pozadinaStart = nullptr, *prijateljOdustao = nullptr;
    platform::Element* igracPanel = nullptr;
    platform::Label *igrac1ImeTxt = nullptr, *igrac1LevelTxt = nullptr, *igrac2ImeTxt = nullptr,
                    *igrac2LevelTxt = nullptr;
    platform::Picture *igrac1Slika = nullptr, *igrac2Slika = nullptr;
    platform::Label *vrijemeTxt = nullptr, *cekanjeTxt = nullptr, *odustaniTxt = nullptr;
    platform::Button* odustaniDugme = nullptr;
    platform::Button *racunarDugme = nullptr, *jezikDugme = nullptr;
    platform::Label *racunarTxt = nullptr, *jezikDugmeTxt = nullptr;
    // The picture of a guest opponent.
    std::string praznaProfilSlika = "prazna_profil_slika";

    // --- State ---
    bool nasaoProtivnika = false;
    bool primioIme = false;
    bool vrijemeAkt = false;
    float vrijeme = 6;
    int brojPokusaja = 0;

private:
    void Pocetak();
    void Pretplati();
    void PosaljiMO(bool pocniPonovo);
    void PokreniTrazenje();
    void PokreniKartice();
    // The opponent's card while nobody is found: the empty picture and "?".
    void PrazanProtivnik();
    void Cekanje(const char* kljuc, bool crveno);
    void UkloniBaner();
    void PostaviBaner();
    // After cekanjeUJeziku without an opponent: says so and shows the two offers.
    void PonudiDrugo();
    void SakrijPonudu();
    // The search goes on in the English queue (for this match only: the menu restores the language).
    void TraziNaEngleskom();
    void NapustiMec();
    // The leave messages of NapustiMec, without closing the match connection.
    void PosaljiOdustajanje();
    void ZatvoriMec();
    platform::Routine ProtivnikOdustao();
    platform::Routine PrijateljOdustao();

    platform::TimerId timerPonuda_ = 0;
    platform::TimerId timerTrazenje_ = 0, timerKartice_ = 0, timerServer1_ = 0, timerPokusaj_ = 0;
    PrijemPrisustva prisustvo_;
};
