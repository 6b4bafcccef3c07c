// The round's review on the board: the words this player did not find are traced over their tiles one
// after another (about a second each), with a line under the board saying who found each and when.
#pragma once

#include "platform/Component.h"
#include "single/ZapisRunde.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Element;
class Label;
}  // namespace platform

// Sits on an empty element laid over the tiles (in the board's units), with a hidden segment template
// "pregledLinija" and the caption "pregledTxt" below it. Prikazi starts a review; hiding the element ends
// it at once and takes every segment and tile colour back.
class PregledRunde : public platform::Copyable<PregledRunde> {
public:
    // One word's share of the review; the whole review of a match round takes kTrajanje whatever it
    // shows, so that both players of a match wait alike.
    static constexpr double kPoRijeci = 1.0;
    static constexpr double kTrajanje = 3 * kPoRijeci;

    // Who found word `r` and when, in the interface language: "Opponent: 23 s", "Nobody found it",
    // "You: 12 s" (both joined when both found it). `protivnik` false leaves the opponent out (single player).
    static std::string Opis(const ZapisRijeci& r, bool protivnik);

    // Reviews `zapis` from its first unfound word; `gotovo` runs when the last one has been shown.
    void Prikazi(ZapisRunde zapis, bool protivnik, std::function<void()> gotovo = {});

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // The word being traced (0-based), -1 between words and when no review runs.
    int trenutna() const { return trenutna_; }
    const ZapisRunde& zapis() const { return zapis_; }

    platform::Element* linija = nullptr;
    platform::Label* opis = nullptr;

private:
    platform::Routine Crtaj();
    void Ocisti();

    ZapisRunde zapis_;
    bool protivnik_ = false;
    std::function<void()> gotovo_;
    std::vector<platform::Element*> segmenti_;
    std::vector<int> obojena_;
    int trenutna_ = -1;
};
