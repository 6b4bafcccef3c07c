// The summary of a match's rounds.
#include "single/PregledMeca.h"

#include "base/Verify.h"
#include "core/Stanje.h"
#include "core/Util.h"
#include "localization/Jezik.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "single/PregledRunde.h"

#include <algorithm>

namespace {

std::string Tekst(const char* kljuc) { return Jezik::Tekst(kljuc); }

// Rows stand this far apart; the card holds them with its title above and the close button below.
constexpr float kRazmak = 140;
constexpr float kIznadRedova = 60, kIspodRedova = 100;

}  // namespace

std::string PregledMeca::Naslov(const ZapisRunde& z, bool protivnik)
{
    std::string t = Tekst(protivnik ? "Multi.Runda" : "Single.Nivo") + " " + std::to_string(z.runda);
    if (!protivnik)
        return t;
    const char* ishod = z.ishod == 1 || z.ishod == 2 ? "Pregled.Pobjeda"
        : z.ishod == 3                               ? "Pregled.Nerijeseno"
        : z.ishod == 4 || z.ishod == 5               ? "Pregled.Poraz"
                                                     : nullptr;
    return ishod ? t + "  \xC2\xB7  " + Tekst(ishod) : t;
}

void PregledMeca::awake()
{
    platform::LayoutBinder b(element());
    b("pregledMecaRed", sablon_);
    b("prijavaRijeci", pitanje_);
    b("pregledMecaNaslov", naslov_);
    b("pregledMecaZatvori", zatvori_);
    b("prijavaTxt", pitanjeTxt_);
    const struct {
        const char* ime;
        const char* kljuc;
    } natpisi[] = {{"pregledMecaZatvoriTxt", "Pregled.Zatvori"}, {"prijavaUvredljivaTxt", "Pregled.Uvredljiva"},
        {"prijavaNijeRijecTxt", "Pregled.NijeRijec"}, {"prijavaOdustaniTxt", "Pregled.Odustani"}};
    platform::Label* natpis[std::size(natpisi)] = {};
    for (std::size_t i = 0; i < std::size(natpisi); ++i) b(natpisi[i].ime, natpis[i]);
    platform::Button *zatvori = nullptr, *uvredljiva = nullptr, *nijeRijec = nullptr, *odustani = nullptr;
    b("pregledMecaZatvori", zatvori);
    b("prijavaUvredljiva", uvredljiva);
    b("prijavaNijeRijec", nijeRijec);
    b("prijavaOdustani", odustani);
    if (b.failed()) return fail(b.message());
    // Its own card: the board screens hold other elements of that name.
    kartica_ = element().child("kartica");
    if (!kartica_) return fail("element \"" + element().name() + "\": no child \"kartica\"");
    redovi_okvir_ = sablon_->parent();
    for (std::size_t i = 0; i < std::size(natpisi); ++i) natpis[i]->setText(Tekst(natpisi[i].kljuc));
    zatvori->setAction([this] { element().setActive(false); });
    uvredljiva->setAction([this] { Prijavi(RazlogPrijave::Uvredljiva); });
    nijeRijec->setAction([this] { Prijavi(RazlogPrijave::NijeRijec); });
    odustani->setAction([this] { pitanje_->setActive(false); });
}

void PregledMeca::Ocisti()
{
    for (platform::Element* r : redovi_)
        r->destroy();
    redovi_.clear();
}

void PregledMeca::onDisable()
{
    pitanje_->setActive(false);
}

void PregledMeca::Prikazi(std::vector<ZapisRunde> runde, bool protivnik)
{
    // Shown first: the component wakes (and finds its elements) the first time its dialog is shown.
    element().setActive(true);
    protivnik_ = protivnik;
    naslov_->setText(Tekst(protivnik ? "Pregled.Runde" : "Pregled.ZadnjaTabla"));
    if (runde.size() > static_cast<std::size_t>(kRedova))
        runde.erase(runde.begin(), runde.end() - kRedova);
    runde_ = std::move(runde);
    Ocisti();
    pitanje_->setActive(false);
    // The card fits the rows: one row (a game's last board) needs no card of five.
    const float vrh = (kRazmak * static_cast<float>(std::max<std::size_t>(runde_.size(), 1)) + kIznadRedova + kIspodRedova) / 2;
    kartica_->setSize({kartica_->size().x, 2 * vrh});
    naslov_->element().setPosition({0, vrh - 32});
    zatvori_->setPosition({0, -vrh + 38});
    for (std::size_t i = 0; i < runde_.size(); ++i) {
        const ZapisRunde& z = runde_[i];
        platform::Element& red = sablon_->copyTo(*redovi_okvir_);
        red.setPosition({0, vrh - kIznadRedova - kRazmak / 2 - kRazmak * static_cast<float>(i)});
        red.find("redNaslov")->get<platform::Label>()->setText(Naslov(z, protivnik));
        for (int j = 0; j < 3; ++j) {
            platform::Element* rijec = red.find("red" + std::to_string(j));
            const ZapisRijeci& r = z.rijeci[j];
            auto* txt = rijec->find("rijec")->get<platform::Label>();
            // The words may come from the other player: shown as they stand.
            txt->setPlainText(Util::ZamjenaSlova(r.rijec));
            // Words this player did not find stand out in the opponent's colour.
            txt->setColor(r.ja >= 0 ? platform::Color{0, 1, 1, 1} : platform::Color{1, 83.0f / 255, 83.0f / 255, 1});
            const bool prijavljena =
                std::find(prijavljene_.begin(), prijavljene_.end(), r.rijec) != prijavljene_.end();
            rijec->find("opis")->get<platform::Label>()->setText(
                prijavljena ? Tekst("Pregled.Prijavljeno") : PregledRunde::Opis(r, protivnik));
            platform::Element* dugme = rijec->find("prijavi");
            dugme->setActive(prijavi && !prijavljena && !r.rijec.empty());
            const int red_i = static_cast<int>(i);
            dugme->get<platform::Button>()->setAction([this, red_i, j] { PitajZaPrijavu(red_i, j); });
        }
        red.setActive(true);
        redovi_.push_back(&red);
    }
}

void PregledMeca::PitajZaPrijavu(int red, int j)
{
    VERIFY(red >= 0 && red < static_cast<int>(runde_.size()) && j >= 0 && j < 3, "no such word in the summary");
    red_ = red;
    rijec_ = j;
    pitanjeTxt_->setPlainText(Jezik::Tekst("Pregled.PrijaviPitanje", "{w}", Util::ZamjenaSlova(runde_[red].rijeci[j].rijec)));
    pitanje_->setActive(true);
}

void PregledMeca::Prijavi(RazlogPrijave razlog)
{
    pitanje_->setActive(false);
    if (red_ < 0 || !prijavi)
        return;
    const std::string rijec = runde_[red_].rijeci[rijec_].rijec;
    red_ = rijec_ = -1;
    if (std::find(prijavljene_.begin(), prijavljene_.end(), rijec) != prijavljene_.end())
        return;
    prijavljene_.push_back(rijec);
    prijavi(rijec, razlog);
    // The rows again, so that every copy of the word says it was reported.
    Prikazi(runde_, protivnik_);
}
