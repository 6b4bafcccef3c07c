// The round's review on the board.
#include "single/PregledRunde.h"

#include "core/DugmeClass.h"
#include "core/Stanje.h"
#include "core/Util.h"
#include "localization/Jezik.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/LayoutBinder.h"
#include "single/Pomoc.h"
#include "single/PracenjePrsta.h"

#include <algorithm>

namespace {

// The translation under `kljuc` with "{s}" the second `sekunda`.
std::string Tekst(const char* kljuc, int sekunda = -1)
{
    return Jezik::Tekst(kljuc, "{s}", std::to_string(sekunda));
}

// The tiles of the traced word: gold, so that the path reads over them.
constexpr platform::Color kZlatna{1, 0.83f, 0.23f, 1};

}  // namespace

std::string PregledRunde::Opis(const ZapisRijeci& r, bool protivnik)
{
    std::string t;
    if (r.ja >= 0)
        t = Tekst("Pregled.Ja", r.ja);
    if (protivnik && r.suparnik >= 0)
        t += (t.empty() ? "" : "   ") + Tekst("Pregled.Suparnik", r.suparnik);
    return t.empty() ? Tekst("Pregled.Niko") : t;
}

void PregledRunde::awake()
{
    platform::LayoutBinder b(element());
    if (!linija) b("pregledLinija", linija);
    if (!opis) b("pregledTxt", opis);
    if (b.failed()) return fail(b.message());
}

void PregledRunde::Prikazi(ZapisRunde zapis, bool protivnik, std::function<void()> gotovo)
{
    zapis_ = std::move(zapis);
    protivnik_ = protivnik;
    gotovo_ = std::move(gotovo);
    // Shown anew, so that a review still running gives way to this one.
    element().setActive(false);
    element().setActive(true);
}

void PregledRunde::onEnable()
{
    startRoutine(Crtaj(), "Crtaj");
}

void PregledRunde::onDisable()
{
    Ocisti();
    opis->setText("");
    trenutna_ = -1;
}

void PregledRunde::Ocisti()
{
    for (platform::Element* s : segmenti_)
        s->destroy();
    segmenti_.clear();
    for (int k : obojena_)
        PracenjePrsta::Dugme(k).obj->setColor(PracenjePrsta::bijela);
    obojena_.clear();
}

platform::Routine PregledRunde::Crtaj()
{
    const std::vector<int> nenadjene = zapis_.Nenadjene();
    if (nenadjene.empty())
        opis->setText(Tekst("Pregled.SveNadjeno"));
    for (int i : nenadjene) {
        const ZapisRijeci& r = zapis_.rijeci[i];
        trenutna_ = i;
        // Words come from the other player in a match: the caption shows them as they stand.
        opis->setPlainText(Util::ZamjenaSlova(r.rijec) + "  \xC2\xB7  " + Opis(r, protivnik_));
        for (int k : r.put)
            if (k >= 1 && k <= 25) {
                PracenjePrsta::Dugme(k).obj->setColor(kZlatna);
                obojena_.push_back(k);
            }
        // The path grows over most of the word's second and stays drawn for the rest; each step waits
        // for its moment on the game clock, so that whole frames add no drift and three words fit their
        // three seconds.
        const double pocetak = engine().time().gameTime();
        auto docekaj = [&](double t) { return platform::seconds(std::max(0.0, pocetak + t - engine().time().gameTime())); };
        const std::size_t koraka = r.put.size() > 1 ? r.put.size() - 1 : 1;
        for (std::size_t s = 0; s + 1 < r.put.size(); ++s) {
            const int a = r.put[s], b = r.put[s + 1];
            if (a < 1 || a > 25 || b < 1 || b > 25)
                continue;
            platform::Element& seg = linija->copyTo(element());
            Pomoc::NacrtajLiniju(seg, stanje().tabla.dugme[a].x, stanje().tabla.dugme[a].y, stanje().tabla.dugme[b].x, stanje().tabla.dugme[b].y);
            seg.setActive(true);
            segmenti_.push_back(&seg);
            co_await docekaj(0.7 * kPoRijeci * static_cast<double>(s + 1) / static_cast<double>(koraka));
        }
        // Ends a frame early, so that the last word is over before the screen's own kTrajanje timer.
        co_await docekaj(kPoRijeci - 1.0 / 60);
        Ocisti();
        trenutna_ = -1;
    }
    if (nenadjene.empty())
        co_await platform::seconds(kTrajanje);
    auto gotovo = std::move(gotovo_);
    element().setActive(false);
    if (gotovo)
        gotovo();
}
