// The controller of the screen "Single": a chain of levels, each a fresh board with three hidden words
// and a clock that gets shorter from level to level; hints, pause, exit confirmation and game over.
#pragma once

#include "core/Igra.h"
#include "core/Util.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/Color.h"
#include "platform/Controller.h"
#include "single/IgraVeze.h"
#include "single/PracenjePrsta.h"
#include "single/ZapisRunde.h"

#include <memory>
#include <string>

namespace platform {
class Button;
class Element;
class Label;
}  // namespace platform
class PregledMeca;
class PregledRunde;

class Single : public platform::Controller {
public:
    // `veze` serves the calls into the backend, hub, rating counter and advertisements; without one the
    // screen uses IgraVezeZadano.
    explicit Single(std::unique_ptr<IgraVeze> veze = nullptr);
    ~Single() override;

    void bind(platform::LayoutBinder& bind) override;
    void start() override;
    void update() override;
    void onPause() override;
    void onResume() override;

    // Operations of the screen (buttons call the handlers).
    void IspisiRijec();
    void ObracunajPoene();
    void SledeciKrug();
    void KrajIgre();
    void KrajIgre_DugmeClick();
    void Izlazak_DugmeDA();
    void Izlazak_DugmeNE();
    void Pauza_Dugme();
    void dugmePomocClick();
    void TipkaZvuk();
    void OdrzavajVezu();
    void ReceiveDataServer1();

    // The next level's length from the current one: vrijemePocetno shrinks by vrijemeSmanjenje, which
    // itself drops to 2, 1 and 0 at 30, 20 and 10 seconds.
    static void SkratiNivo(int& vrijemePocetno, int& vrijemeSmanjenje);

    // --- Screen elements, bound by name from the layout ---
    platform::Label *rijec1Txt = nullptr, *rijec2Txt = nullptr, *rijec3Txt = nullptr;
    platform::Label *rijec1Crta = nullptr, *rijec2Crta = nullptr, *rijec3Crta = nullptr;
    // Light plates shown behind found words, so that their grey reads on the dark word panel.
    platform::Element *rijec1Podloga = nullptr, *rijec2Podloga = nullptr, *rijec3Podloga = nullptr;
    platform::Label *vrijemeTxt = nullptr, *poeniTxt = nullptr, *nivoTxt = nullptr;
    platform::Label *nivoTextTxt = nullptr, *poeniTextTxt = nullptr;
    platform::Element* svePogodjeno = nullptr;
    platform::Element* krajIgre = nullptr;
    platform::Label *krajIgreTxt = nullptr, *krajIgreButtonTxt = nullptr;
    platform::Element* izlazakIzIgre = nullptr;
    platform::Label *izlazakTxt = nullptr, *izlazakDaTxt = nullptr, *izlazakNeTxt = nullptr;
    platform::Element* pauzaEkran = nullptr;
    platform::Label *pauzaTxt = nullptr, *pauzaButtonTxt = nullptr;
    platform::Element* animiraniPoeni = nullptr;
    platform::Element* canvas = nullptr;
    platform::Element* slovaCanvas = nullptr;
    platform::Element* pozivZaIgruEkran = nullptr;
    platform::Label* pozivZaIgruEkranText = nullptr;
    platform::Element* pozivZaPrijateljstvo = nullptr;
    platform::Label* pozvizaPrijateljstvoTxt = nullptr;
    platform::Button* dugmePomoc = nullptr;
    platform::Label* dugmePomocTxt = nullptr;
    platform::Element* smetnjaPomoc = nullptr;
    platform::Element* nagradaPomoc = nullptr;
    // The review of the last board at game over, and the summary of its words (opened from the game-over
    // panel), from which a word can be reported.
    PregledRunde* pregledRunde = nullptr;
    PregledMeca* pregledMeca = nullptr;

    // --- State ---
    float vrijeme = 0;
    int vrijemePocetno = 60;
    int vrijemeSmanjenje = 5;
    int nivo = 1;
    bool vrijemeAktivno = false;
    bool nivoZavrsen = false;
    bool igraZavrsena = false;
    // Hints left in this game, encrypted.
    std::string pomocKolicina;
    // The level being played: its words and who found which when.
    ZapisRunde zapis;
    platform::Color bojaSlovaPlava{0, 1, 1, 1};

    // EncryptInt, DecryptInt, DecryptString of the protected values.
    ZasticeneVrijednosti sifra;
    PracenjePrsta pracenje;
    Util util;
    Igra igra;

private:
    // Group alpha of the hint button while it cannot give a hint.
    static constexpr float kPomocUgasena = 0.4f;
    void Inicijalizacija();
    void PostaviJezik();
    void PrikaziTablu(const Tabla& tabla);
    // Draws the next board; false (and back to the menu) when the word lists cannot give one.
    bool NapraviTablu(Tabla& tabla);
    void PrikaziPomoc();
    // The back key and the on-screen menu button: ask whether to leave, while the clock runs.
    void PonudiIzlazak();
    void PokreniVezu();
    void ZaustaviVezu();

    std::unique_ptr<IgraVeze> veze_;
    platform::TimerId timerPrijem_ = 0;
    platform::TimerId timerVeza_ = 0;
    platform::Button *krajIgreDugme_ = nullptr, *izlazakDa_ = nullptr, *izlazakNe_ = nullptr,
                     *pauzaDugme_ = nullptr, *izlazDugme_ = nullptr, *pregledIgreDugme_ = nullptr;
    platform::Label* krajIgreRezultatTxt_ = nullptr;
};
