// The summary of a match's rounds (or of a single-player game's last board): per round who won, its three
// words and who found each and when; a word can be reported from here as offensive or as not a word.
#pragma once

#include "webapi/RazlogPrijave.h"
#include "platform/Component.h"
#include "single/ZapisRunde.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Element;
class Label;
}  // namespace platform

// Sits on a full-screen dialog with the title "pregledMecaNaslov", the row template "pregledMecaRed"
// (children "redNaslov" and "red0" ... "red2", each with "rijec", "opis" and the button "prijavi"), the
// close button "pregledMecaZatvori" and the report question "prijavaRijeci" (its text "prijavaTxt" and the
// buttons "prijavaUvredljiva", "prijavaNijeRijec", "prijavaOdustani").
class PregledMeca : public platform::Copyable<PregledMeca> {
public:
    // The dialog shows the last kRedova rounds.
    static constexpr int kRedova = 5;

    // The heading of a round's row: "Round 2 · Won" in the interface language (single player: the level).
    static std::string Naslov(const ZapisRunde& z, bool protivnik);

    // Opens the dialog with `runde` (oldest first). `protivnik` false: single player (levels, no opponent).
    void Prikazi(std::vector<ZapisRunde> runde, bool protivnik);

    void awake() override;
    void onDisable() override;

    // Sends a report; without one (a guest) no word offers reporting.
    std::function<void(const std::string& rijec, RazlogPrijave razlog)> prijavi;

    // The rows shown, oldest first (for tests and screenshots).
    const std::vector<platform::Element*>& redovi() const { return redovi_; }
    // Opens the report question for word `j` (0-2) of row `red`, as its button does.
    void PitajZaPrijavu(int red, int j);
    void Prijavi(RazlogPrijave razlog);

private:
    void Ocisti();

    platform::Element *redovi_okvir_ = nullptr, *sablon_ = nullptr, *pitanje_ = nullptr, *kartica_ = nullptr,
                      *zatvori_ = nullptr;
    platform::Label *naslov_ = nullptr, *pitanjeTxt_ = nullptr;
    std::vector<ZapisRunde> runde_;
    std::vector<platform::Element*> redovi_;
    // The words reported from this dialog (stored form): each is reported once.
    std::vector<std::string> prijavljene_;
    bool protivnik_ = true;
    int red_ = -1, rijec_ = -1;
};
