// The layout references of the match screen, bound by name by Mec and shared with its round flow and its
// fun panel, so that neither needs the screen itself.
#pragma once

#include "core/Pojacanja.h"

#include <array>
#include <cstddef>

namespace platform {
class Button;
class Element;
class Label;
class Picture;
}  // namespace platform

class PregledMeca;
class PregledRunde;

struct EkranMeca {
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
    // The match-end panel's button ("ButtonKraj").
    platform::Button* krajDugme = nullptr;
};
