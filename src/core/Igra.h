// Round services shared by the three board screens: the traced word against the three target words,
// striking a found word through with its floating points badge, counting the seconds left into points
// at the end of a single-player level, and the level-up check.
#pragma once

#include "core/ZasticeneVrijednosti.h"
#include "core/efekat.h"
#include "platform/Routine.h"

#include <functional>
#include <string>

namespace platform {
class Element;
class Label;
}  // namespace platform

class Igra : public ZasticeneVrijednosti {
public:
    // Whose word labels: the player's own (badge to the right of the word) or the opponent's (badge to
    // the left).
    enum class Strana { Igrac = 1,
        Suparnik = 2 };
    // Requests to the sound component; the screen binds Zvuk::Play and Zvuk::Stop. Unbound stays silent.
    struct ZvukEfekti {
        std::function<void(efekat)> Play;
        std::function<void(efekat)> Stop;
    };

    ZvukEfekti Zvuk;

    // Highlights the traced prefix (display form) on each unfound target word that starts with it:
    // the prefix yellow at size 36, the rest cyan. Other words, and found ones, show their plain
    // display form; an empty trace therefore restores every word.
    void IspisiTrenutnuRijec(const std::string& rijec, platform::Label& r1Txt, platform::Label& r2Txt,
        platform::Label& r3Txt) const;

    // Marks a found word: the word label shows orgRijec's display form in grey, the strike label gets
    // dashes until it is at least as wide, and a copy of the badge template (carrying Poeni) floats the
    // word's points from beside the label, into canvas. With a plate (`podloga`, a light picture behind the
    // word, so the grey stays readable) the plate is shown as wide as the word and its margins, and the
    // strike element is drawn as one solid line exactly as long as the word (its picture; its dashes are
    // see-through).
    void IscrtajCrticu(platform::Label& rijecCrta, platform::Label& rijec, const std::string& orgRijec,
        const platform::Element& objekat, platform::Element& canvas, Strana igrac,
        platform::Element* podloga = nullptr) const;

    // The solid strike line's thickness, and how far a found word's plate reaches past it on each side.
    static constexpr float debljinaCrte = 4;
    static constexpr float rubPodloge = 8;

    // Counts the whole seconds left into stanje().profil.poeni, one point per step plus one (vrijeme + 1 in
    // all), once the level banner has set stanje().tabla.animZavrsiliNivo; shows the points and the seconds
    // counting down to 0, clears animZavrsiliNivo and finally calls callback(true). The caller starts
    // it on its screen's component; the labels and this object must outlive it.
    platform::Routine DodajPoene(int vrijeme, platform::Label& poeniTxt, platform::Label& vrijemeTxt,
        std::function<void(bool)> callback);

    // The level-up check after experience was added (see Iskustvo::ProvjeriXP).
    static bool ProvjeriXP();

private:
    void Pusti(efekat e) const;
    void Zaustavi(efekat e) const;
};
