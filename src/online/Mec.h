// The match core: the controller of both match screens ("MP_Classic" and "MP_VersusCPU"). It owns the
// layout references, the round clock, tracing and scoring, the five outcomes, the attacks and the hint,
// leaving, pause and the result panel; the opponent (Protivnik.h, which says how one plugs in) supplies
// each round's board and the opponent's events.
#pragma once

#include "core/Igra.h"
#include "core/Util.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/Protivnik.h"
#include "platform/Color.h"
#include "platform/Controller.h"
#include "single/IgraVeze.h"
#include "single/PracenjePrsta.h"
#include "single/PregledRunde.h"
#include "single/ZapisRunde.h"

#include <array>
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

class PregledMeca;

class Mec : public platform::Controller {
public:
    // A round's result panel stands this long; the board's review of the round follows, and the next round
    // starts after both, at the same time after the result on both sides of a match.
    static constexpr double kRezultat = 3.5;
    static constexpr double kDoSledeceRunde = kRezultat + PregledRunde::kTrajanje;

    // The layout both match screens use.
    static constexpr const char* kLayout = "Mec";

    // Result kinds written to stanje().mec.vrstaPoruke for the result panel.
    enum Ishod { PobjedaRunda = 1,
        PobjedaKraj = 2,
        NerjesenRezultat = 3,
        IzgubljenRunda = 4,
        IzgubljenKraj = 5 };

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
    // The round begins: waiting panel and screen blocker hidden, the clock runs.
    void PocniRundu();
    // The opponent found word `rijec` worth `poeni`: points added, and for a word 1-3 its copy struck
    // through. Dropped once this player found all three words.
    void SuparnikPogodio(int rijec, int poeni);
    // The opponent found its third word: round (or match) lost, `bonus` added to its points. Dropped once
    // the round is decided otherwise; after this player's own three finds (both finished before either
    // heard of the other) the round counts as won for both, and a third win for the opponent still loses
    // the match.
    void SuparnikZavrsio(int bonus);
    // The opponent's clock ran out with `pogodjeno` words found.
    void SuparnikuIstekloVrijeme(int pogodjeno);
    // An attack reached this player's board (dropped once this player found all three words).
    void PrimiNapad(Smetnja smetnja);
    // The opponent left: the opponent-left panel (its OK wins the match).
    void SuparnikNapustio();
    // The opponent's claims failed the checks too often: the match is won at once, whatever the round.
    void PobjedaProtivVaralice();
    // The connection failed: every timer and routine stops and the connection-error panel shows `tekst`.
    void GreskaUKonekciji(const std::string& tekst);
    // A long pause ended the match for this player: the game-interrupted panel.
    void PrekinutaIgra();
    // The connection notice over the board: `tekst` (a connection being restored and the seconds left),
    // or hidden when it is empty.
    void ObavijestVeze(const std::string& tekst);
    // Hides the bomb, ice, hint and earthquake panels that are shown.
    void IskljuciSmetnje();

    IgraVeze& veze() { return *veze_; }
    Protivnik& protivnik() { return *protivnik_; }

    // --- Operations bound to the buttons ---
    void ObracunajPoene();
    void IspisiRijec();
    void SledecaRunda();
    void KrajIgre();
    void IzlazakIzIgre_DugmeDA();
    void IzlazakIzIgre_DugmeNE();
    void ProtivnikNapustio_DugmeOK();
    void GreskaUKonekciji_Click();
    void PrekinutaIgra_DugmeOK();
    void Ispali(Smetnja smetnja);
    void Ispali_Bomba() { Ispali(Smetnja::Bomba); }
    void Ispali_Led() { Ispali(Smetnja::Led); }
    void Ispali_Zemljotres() { Ispali(Smetnja::Zemljotres); }
    void Ispali_Pomoc();
    // Offers the store (after the match) for a power-up with none left.
    void PonudiProdavnicu();
    void NemaZalihe_DugmeDA();
    void ProvjeriStanjeDugmica();
    void TipkaZvuk();

    // --- Screen elements, bound by name from the layout ---
    std::array<platform::Label*, 3> rijecTxt{}, rijecCrta{}, rijecSupTxt{}, rijecSupCrta{};
    // The light plates behind found words, own and the opponent's.
    std::array<platform::Element*, 3> rijecPodloga{}, rijecSupPodloga{};
    platform::Label *vrijemeTxt = nullptr, *poeniTxt = nullptr, *poeniSupTxt = nullptr;
    platform::Label *igrac1PobjedeTxt = nullptr, *igrac2PobjedeTxt = nullptr;
    platform::Label *rundaTxt = nullptr, *rundaTextTxt = nullptr;
    platform::Label *igrac1ImeTxt = nullptr, *igrac2ImeTxt = nullptr;
    // The names' type size, and the smallest a long name shrinks to.
    static constexpr int velicinaImena = 18, najmanjaVelicinaImena = 11;
    platform::Label *igrac1LevelTxt = nullptr, *igrac2LevelTxt = nullptr;
    platform::Picture *igrac1Slika = nullptr, *igrac2Slika = nullptr;
    platform::Element* svePogodjeno = nullptr;
    platform::Element* cekanje = nullptr;
    platform::Label* cekanjeTxt = nullptr;
    platform::Element* obavijestVeze = nullptr;
    platform::Label* obavijestVezeTxt = nullptr;
    platform::Element* izlazakIzIgre = nullptr;
    platform::Label *izlazakTxt = nullptr, *izlazakDaTxt = nullptr, *izlazakNeTxt = nullptr;
    platform::Element* blokirajEkran = nullptr;
    platform::Element* protivnikNapustio = nullptr;
    platform::Label* protivnikNapustioTxt = nullptr;
    platform::Element* greskaUKonekciji = nullptr;
    platform::Label* greskaUKonekcijiTxt = nullptr;
    platform::Element* prekinutaIgra = nullptr;
    platform::Label* prekinutaIgraTxt = nullptr;
    // The store offer for a power-up with none left.
    platform::Element* nemaZalihe = nullptr;
    platform::Label *nemaZaliheTxt = nullptr, *nemaZaliheDaTxt = nullptr, *nemaZaliheNeTxt = nullptr;
    platform::Element *funPanel = nullptr, *funPanelCanvas = nullptr;
    // Per power-up, in the order of `pojacanja`: its button ("dugme" + ime) and count ("broj" + ime) on the
    // fun panel, and its effect panel ("smetnja" + ime).
    std::array<platform::Button*, pojacanja.size()> dugmad{};
    std::array<platform::Label*, pojacanja.size()> brojevi{};
    std::array<platform::Element*, pojacanja.size()> paneliSmetnji{};
    platform::Element& Panel(Pojacanje vrsta) const { return *paneliSmetnji[static_cast<std::size_t>(vrsta)]; }
    platform::Element* blokirajSmetnje = nullptr;
    platform::Element* krater = nullptr;
    platform::Element* pozivZaIgruEkran = nullptr;
    platform::Label* pozivZaIgruEkranText = nullptr;
    platform::Element* pozivZaPrijateljstvo = nullptr;
    platform::Element* animiraniPoeni = nullptr;
    platform::Element* canvas = nullptr;
    platform::Element* slovaCanvas = nullptr;
    // Cards, clock and word rows, scaled with the board on tall screens.
    platform::Element* gornjiPanel = nullptr;
    // The round's review over the tiles, the match's summary and the button that opens it at the match end.
    PregledRunde* pregledRunde = nullptr;
    PregledMeca* pregledMeca = nullptr;
    platform::Element* pregledMecaDugme = nullptr;

    // --- State ---
    Tabla mr{};
    int poeniSuparnik = 0;
    int pobjedaSuparnik = 0;
    int pogodjenoJa = 0;
    int pogodjenoSuparnik = 0;
    int runda = 1;
    float vrijeme = 61;
    bool vrijemeAktivno = false;
    // Whole seconds since start when the application was paused.
    int vrijemePauza = 0;
    bool vrijemeVecZaustavljeno = false;
    bool vrijemeSuparnikIsteklo = false;
    // A round has started since the last round change.
    bool igraSpremna = false;
    // Real time (engine seconds, pauses included) at which the current round began: the opponent's clock
    // runs on while this application is paused.
    double pocetakRunde = 0;
    bool jaZavrsio = false;
    // The opponent's three finds of this round are counted (a repeat must not count twice).
    bool suparnikZavrsio = false;
    // The round (or the match) has an outcome; later outcomes of the same round are dropped.
    bool rundaOdlucena = false;
    // The match has ended (won or lost); nothing changes its result any more.
    bool mecGotov = false;
    platform::Color bojaSlovaPlava{0, 1, 1, 1};
    platform::Color bojaSlovaCrvena{1, 83.0f / 255, 83.0f / 255, 1};

    ZasticeneVrijednosti sifra;
    PracenjePrsta pracenje;
    Util util;
    Igra igra;

    // Whole seconds of real time since the application started.
    int SekundeOdPocetka() const;
    // The second of the round now (0 at its start, 60 in its last second).
    int SekundaRunde() const;
    // The rounds decided so far, oldest first, and the one being played.
    const std::vector<ZapisRunde>& runde() const { return runde_; }
    const ZapisRunde& zapis() const { return zapis_; }
    // Opens the summary of the rounds (the match-end button does).
    void PrikaziPregledMeca();

private:
    void Inicijalizacija();
    void PostaviJezik();
    void PrikaziIgrace();
    void PrikaziRijeci();
    void OcistiTrag();
    void ZavrsiRundu(Ishod ishod);
    // Keeps the decided round's record (a later outcome of the same round replaces it).
    void ZapisiRundu(Ishod ishod);
    void PregledajRundu();
    void PrikaziRezultat();
    platform::Routine IstekloVrijeme();
    void PokreniVezu();
    void ZaustaviVezu();
    std::string& Stanje(Smetnja smetnja);

    ZapisRunde zapis_;
    std::vector<ZapisRunde> runde_;
    std::unique_ptr<Protivnik> protivnik_;
    std::unique_ptr<IgraVeze> veze_;
    platform::TimerId timerPrijem_ = 0;
    platform::TimerId timerVeza_ = 0;
    platform::TimerId timerSledecaRunda_ = 0;
    platform::Button *izlazakDa_ = nullptr, *izlazakNe_ = nullptr, *izlazDugme_ = nullptr,
                     *protivnikNapustioDugme_ = nullptr, *greskaDugme_ = nullptr, *prekinutaIgraDugme_ = nullptr,
                     *krajDugme_ = nullptr, *nemaZaliheDa_ = nullptr, *nemaZaliheNe_ = nullptr;
};
