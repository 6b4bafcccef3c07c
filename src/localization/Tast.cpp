// The field keyboard.
#include "localization/Tast.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "core/Utf8.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"

bool Tast::Pripremi()
{
    if (pripremljena_) return true;
    platform::LayoutBinder b(element());
    raspored.Vezi(b, [this](const std::string& slovo) { TipkaSlovoClick(slovo); });
    if (b.failed()) {
        fail(b.message());
        return false;
    }
    if (auto* d = raspored.dodatnaSlovaButton->get<platform::Button>()) d->setAction([this] { DodatnaSlovaClick(); });
    if (auto* e = element().find("brisanje"); e && e->get<platform::Button>())
        e->get<platform::Button>()->setAction([this] { Brisanje_Click(); });
    if (auto* e = element().find("zatvori"); e && e->get<platform::Button>())
        e->get<platform::Button>()->setAction([this] { Zatvori(); });
    pripremljena_ = true;
    return true;
}

void Tast::update()
{
    if (engine().input().backPressed()) Zatvori();
}

void Tast::Tastatura(platform::Label* unos, std::string pocetniTekst, int vrsta, int maxSlova, bool skrivena, bool veliko)
{
    Baneri::SakrijMainMenu();
    element().setActive(true);
    if (!Pripremi()) return;
    unosTxt = unos;
    tekst = std::move(pocetniTekst);
    vrstaUnosa = vrsta;
    maxBrojSlova = maxSlova;
    skrivenaSlova = skrivena;
    velSlovo = veliko;
    raspored.francuskaTastatura = true;
    PodesiTastaturuNaJezik();
}

void Tast::PodesiTastaturuNaJezik() { raspored.PodesiTastaturuNaJezik(stanje().tabla.jezik); }

void Tast::DodatnaSlovaClick() { raspored.DodatnaSlovaClick(stanje().tabla.jezik); }

void Tast::TipkaSlovoClick(const std::string& slovo)
{
    // With velSlovo the first letter keeps the key's capital: A, B gives "Ab", otherwise "ab".
    const std::string znak = velSlovo && tekst.empty() ? slovo : utf8::lower(slovo);
    // The limit counts characters, not bytes, so "Č" uses one place. At the limit the press
    // changes nothing, and the same text is stored again.
    if (utf8::length(tekst) < static_cast<std::size_t>(maxBrojSlova)) {
        tekst += znak;
        IspisiText(unosTxt, tekst);
    }
    AzurirajVarijable(tekst);
}

void Tast::Brisanje_Click()
{
    // Drops the last whole character: "aš" has three bytes, its last piece two, so one byte
    // remains.
    if (!tekst.empty()) tekst.resize(tekst.size() - utf8::split(tekst).back().size());
    IspisiText(unosTxt, tekst);
    AzurirajVarijable(tekst);
}

void Tast::Zatvori()
{
    element().setActive(false);
    Baneri::PrikaziMainMenu();
}

void Tast::IspisiText(platform::Label* label, const std::string& t) const
{
    if (!label) return;
    if (skrivenaSlova && stanje().profil.sakrijSifru)
        label->setText(std::string(utf8::length(t), '*'));
    else
        label->setPlainText(t);
}

void Tast::AzurirajVarijable(const std::string& t)
{
    switch (vrstaUnosa) {
        case ImeIgraca:
            stanje().profil.igracIme = t;
            stanje().profil.igracID = t;
            break;
        case SifraIgraca: stanje().profil.igracSifra = t; break;
        case NoviKorisnik:
            if (kreiraj) kreiraj->korisnik = t;
            break;
        case NovaSifra1:
            if (kreiraj) kreiraj->sifra1 = t;
            break;
        case NovaSifra2:
            if (kreiraj) kreiraj->sifra2 = t;
            break;
        case ImePrijatelja: stanje().drustvo.txtTrazimPrijatelja = t; break;
        default: break;
    }
}
