// Round services: word highlighting, strike-through and badge, the end-of-level count, level check.
#include "core/Igra.h"

#include "core/Stanje.h"
#include "core/Iskustvo.h"
#include "core/Poeni.h"
#include "core/Utf8.h"
#include "core/Util.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "base/Verify.h"

#include <algorithm>
#include <cmath>

// Serves a running round: it colours the matching start of the hidden words while the player
// traces, strikes out a found word and launches its points badge, and counts the remaining time
// into points at the end of a level. The hidden words, their found flags and the score live in
// Globals. Sounds go through optional callbacks, and one that is not set is skipped.
void Igra::Pusti(efekat e) const
{
    if (Zvuk.Play) {
        Zvuk.Play(e);
    }
}

void Igra::Zaustavi(efekat e) const
{
    if (Zvuk.Stop) {
        Zvuk.Stop(e);
    }
}

void Igra::IspisiTrenutnuRijec(const std::string& rijec, platform::Label& r1Txt, platform::Label& r2Txt,
    platform::Label& r3Txt) const
{
    const std::size_t duzina = utf8::length(rijec);
    const auto ispisi = [&](const std::string& cilj, bool pogodjena, platform::Label& txt) {
        const std::string prikaz = Util::ZamjenaSlova(cilj);
        if (!pogodjena && utf8::length(prikaz) >= duzina) {
            const std::string_view pocetak = utf8::prefix(prikaz, duzina);
            if (pocetak == rijec) {
                txt.setText("<color=yellow><size=36>" + std::string(pocetak) + "</size></color><color=#00ffffff>" +
                    prikaz.substr(pocetak.size()) + "</color>");
                return;
            }
        }
        txt.setText(prikaz);
    };
    ispisi(stanje().tabla.rijec1, stanje().tabla.rijec1Pog, r1Txt);
    ispisi(stanje().tabla.rijec2, stanje().tabla.rijec2Pog, r2Txt);
    ispisi(stanje().tabla.rijec3, stanje().tabla.rijec3Pog, r3Txt);
}

void Igra::IscrtajCrticu(platform::Label& rijecCrta, platform::Label& rijec, const std::string& orgRijec,
    const platform::Element& objekat, platform::Element& canvas, Strana igrac, platform::Element* podloga) const
{
    rijec.setText(Util::ZamjenaSlova(orgRijec));
    // Measured after the text is set, because the dashes, the background and the badge's place all
    // derive from this width.
    const float sirina = rijec.preferredWidth();
    // The fewest dashes (at least one) as wide as the word. Every measure lays out the whole line, so the
    // count is guessed from what one dash adds and then only checked next to the guess; a dash that adds no
    // width (no font) stops the count, instead of looping for ever.
    const std::string pocetak = rijecCrta.text();
    // Starts from the label's original text on each call, so dashes do not pile up between
    // measures. Each call also changes the label, so the last one must use the final n.
    const auto sirinaCrta = [&](int n) {
        rijecCrta.setText(pocetak + std::string(static_cast<std::size_t>(n), '-'));
        return rijecCrta.preferredWidth();
    };
    const float jedna = sirinaCrta(1);
    const float dodaje = jedna < sirina ? sirinaCrta(2) - jedna : 0;
    int n = jedna >= sirina ? 1 : 2;
    if (dodaje > 0) {
        // For a word 105 wide, a first dash of 12 and 8 for each further one, 93 / 8 rounds up to
        // 12 and n is 13. The loops below then correct a guess that is too wide or too narrow.
        n = std::max(1, 1 + static_cast<int>(std::ceil((sirina - jedna) / dodaje)));
        while (n > 1 && sirinaCrta(n - 1) >= sirina) {
            --n;
        }
        for (float crta = sirinaCrta(n); crta < sirina;) {
            const float prije = crta;
            crta = sirinaCrta(++n);
            if (crta <= prije) {
                break;
            }
        }
    }
    sirinaCrta(n);
    rijecCrta.element().setActive(true);
    rijec.setColor({70 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1});
    if (podloga) {
        // With a background, the dash label is fixed to the word's width and the background gets
        // the margin on both sides, keeping its height.
        rijecCrta.element().setSize({sirina, debljinaCrte});
        podloga->setSize({sirina + 2 * rubPodloge, podloga->size().y});
        podloga->setActive(true);
    }

    VERIFY(objekat.parent(), "the badge template sits in the screen");
    platform::Element& kopija = objekat.copyTo(*objekat.parent());
    // The copy stays inactive until its points, canvas and position are set, so nothing that runs
    // on activation sees half-filled fields.
    kopija.setActive(false);
    Poeni* poeni = kopija.get<Poeni>();
    VERIFY(poeni, "the badge template carries a Poeni component");
    // One point per character of orgRijec as passed in, not of the converted text on the label.
    poeni->poen = static_cast<int>(utf8::length(orgRijec));
    poeni->canvas = &canvas;
    const platform::Vec2 mjesto = rijec.element().position();
    // The side decides the direction: for a word at x = 100 with width 60, the player's badge gets
    // x = 160 and a left pivot, the opponent's x = 40 and a right pivot.
    if (igrac == Strana::Igrac) {
        poeni->x = mjesto.x + sirina;
        kopija.setPivot({0, 0.5f});
    } else {
        poeni->x = mjesto.x - sirina;
        kopija.setPivot({1, 0.5f});
    }
    poeni->y = mjesto.y;
    kopija.setActive(true);
}

platform::Routine Igra::DodajPoene(int vrijeme, platform::Label& poeniTxt, platform::Label& vrijemeTxt,
    std::function<void(bool)> callback)
{
    co_await platform::seconds(0.05);
    while (!stanje().tabla.animZavrsiliNivo) {
        co_await platform::seconds(0.05);
    }
    Pusti(efekat::odbrojavanjePoena);
    for (int i = vrijeme; i >= 0; --i) {
        poeniTxt.setText(std::to_string(Promijeni(stanje().profil.poeni, 1)));
        vrijemeTxt.setText(std::to_string(i));
        co_await platform::seconds(0.05);
    }
    Zaustavi(efekat::odbrojavanjePoena);
    Pusti(efekat::odbrojavanjePoena2);
    co_await platform::seconds(1.5);
    stanje().tabla.animZavrsiliNivo = false;
    co_await platform::seconds(1);
    callback(true);
}

bool Igra::ProvjeriXP() { return Iskustvo::ProvjeriXP(); }
