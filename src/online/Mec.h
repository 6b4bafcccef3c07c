// The match core: the controller of both match screens ("MP_Classic" and "MP_VersusCPU"). It binds the
// layout references (EkranMeca), holds the match state (TokMeca), runs the round clock, tracing and
// scoring, leaving, pause and the panels over the board, and owns the round flow (RundeMeca: the five
// outcomes, the review, the next round) and the fun panel (SmetnjeMeca: attacks and the hint); the
// opponent (Protivnik.h, which says how one plugs in) supplies each round's board and the opponent's events.
#pragma once

#include "core/Igra.h"
#include "core/Util.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/EkranMeca.h"
#include "online/Protivnik.h"
#include "online/RundeMeca.h"
#include "online/SmetnjeMeca.h"
#include "online/TokMeca.h"
#include "platform/Controller.h"
#include "single/IgraVeze.h"
#include "single/PracenjePrsta.h"
#include "single/PregledRunde.h"
#include "single/ZapisRunde.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class Element;
class Label;
class Picture;
}  // namespace platform

class Mec : public platform::Controller, public EkranMeca, public TokMeca {
public:
    static constexpr double kRezultat = RundeMeca::kRezultat;
    static constexpr double kDoSledeceRunde = kRezultat + PregledRunde::kTrajanje;

    // The layout both match screens use.
    static constexpr const char* kLayout = "Mec";

    // `veze` serves the backend, the hub's presence connection, the rating counter and the
    // advertisements; without one the screen uses IgraVezeZadano.
    explicit Mec(std::unique_ptr<Protivnik> protivnik, std::unique_ptr<IgraVeze> veze = nullptr);
    ~Mec() override;

    void bind(platform::LayoutBinder& bind) override;
    void start() override;
    void update() override;
    void onPause() override;
    void onResume() override;
    // Closed mid-match (window, quit signal): the opponent is told the player left, as by the leave button.
    void onQuit() override;

    // --- For the opponent ---
    // Draws the round's words and board into stanje().tabla.rijec1-3, the paths and mr. False when the word
    // lists cannot give a board: the player is sent back to the main menu.
    bool NapraviTablu();
    // Shows mr on the tiles and the round's words on both rows of word labels.
    void UbaciSlovaUMrezu();
    // Shows a board received as text: tile k shows character k of `slova` (stored form), as far as it
    // goes; then the words as in UbaciSlovaUMrezu.
    void PrikaziSlova(std::string_view slova);
    // The round flow's events (see RundeMeca and SmetnjeMeca).
    void PocniRundu() { runde_.PocniRundu(); }
    // The opponent found word `rijec` worth `poeni`: points added, and for a word 1-3 its copy struck
    // through. Dropped once this player found all three words.
    void SuparnikPogodio(int rijec, int poeni) { runde_.SuparnikPogodio(rijec, poeni); }
    // The opponent found its third word: round (or match) lost, `bonus` added to its points. Dropped once
    // the round is decided otherwise; after this player's own three finds (both finished before either
    // heard of the other) the round counts as won for both, and a third win for the opponent still loses
    // the match.
    void SuparnikZavrsio(int bonus) { runde_.SuparnikZavrsio(bonus); }
    // The opponent's clock ran out with `pogodjeno` words found.
    void SuparnikuIstekloVrijeme(int pogodjeno) { runde_.SuparnikuIstekloVrijeme(pogodjeno); }
    // An attack reached this player's board (dropped once this player found all three words).
    void PrimiNapad(Smetnja smetnja) { smetnje_.PrimiNapad(smetnja); }
    // Fires an attack at the opponent, as its button does.
    void Ispali(Smetnja smetnja) { smetnje_.Ispali(smetnja); }
    // The opponent left: the opponent-left panel (its OK wins the match).
    void SuparnikNapustio();
    // The opponent's claims failed the checks too often: the match is won at once, whatever the round.
    void PobjedaProtivVaralice() { runde_.PobjedaProtivVaralice(); }
    // The connection failed: every timer and routine stops and the connection-error panel shows `tekst`.
    void GreskaUKonekciji(const std::string& tekst);
    // A long pause ended the match for this player: the game-interrupted panel.
    void PrekinutaIgra();
    // The connection notice over the board: `tekst` (a connection being restored and the seconds left),
    // or hidden when it is empty.
    void ObavijestVeze(const std::string& tekst);

    IgraVeze& veze() { return *veze_; }
    Protivnik& protivnik() { return *protivnik_; }

    // --- Operations bound to the buttons ---
    void ObracunajPoene();
    void KrajIgre();
    void IzlazakIzIgre_DugmeDA();
    void IzlazakIzIgre_DugmeNE();
    void ProtivnikNapustio_DugmeOK();
    void GreskaUKonekciji_Click();
    void PrekinutaIgra_DugmeOK();
    void TipkaZvuk();

    // --- State ---
    Tabla mr{};

    ZasticeneVrijednosti sifra;
    PracenjePrsta pracenje;
    Util util;
    Igra igra;

    // Whole seconds of real time since the application started.
    int SekundeOdPocetka() const;
    // The rounds decided so far, oldest first.
    const std::vector<ZapisRunde>& runde() const { return runde_.runde(); }

private:
    void Inicijalizacija();
    void PostaviJezik();
    void PrikaziIgrace();
    void PrikaziRijeci();
    void PokreniVezu();
    void ZaustaviVezu();

    std::unique_ptr<Protivnik> protivnik_;
    std::unique_ptr<IgraVeze> veze_;
    SmetnjeMeca smetnje_;
    RundeMeca runde_;
    platform::TimerId timerPrijem_ = 0;
    platform::TimerId timerVeza_ = 0;
    platform::Button *izlazakDa_ = nullptr, *izlazakNe_ = nullptr, *izlazDugme_ = nullptr,
                     *protivnikNapustioDugme_ = nullptr, *greskaDugme_ = nullptr, *prekinutaIgraDugme_ = nullptr,
                     *nemaZaliheDa_ = nullptr, *nemaZaliheNe_ = nullptr;
};
