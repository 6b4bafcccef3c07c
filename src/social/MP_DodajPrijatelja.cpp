// The add-friend panel.
#include "social/MP_DodajPrijatelja.h"

#include "social/Drustvo.h"
#include "platform/LayoutBinder.h"
#include "core/Stanje.h"
#include "core/Utf8.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "localization/Tast.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "shell/PorukaDijalog.h"
#include "sound/Zvuk.h"

#include <utility>

namespace {
// Answer word of "dodajPrijatelja.php" -> message; "Greska" also stands for a failure.
constexpr std::pair<const char*, const char*> kOdgovori[] = {
    {"Greska", "MP.Greska.Greska"},
    {"NEMA", "MP.Greska.Nema"},
    {"VecPr", "MP.Greska.VecPrijatelji"},
    {"ImaZah", "MP.Greska.ImaZahtjev"},
    {"OK", "MP.Greska.Ubacen"},
};
}  // namespace

void MP_DodajPrijatelja::awake()
{
    platform::LayoutBinder n(element());
    n("korisnikTxt", korisnikTxt);
    n("bntDodajTxt", bntDodajTxt);
    n("btnIzadjiTxt", btnIzadjiTxt);
    n("porukaTxt", porukaTxt);
    n("btnDodaj", btnDodaj);
    platform::Button *korisnik = nullptr, *izadji = nullptr;
    n("korisnik", korisnik);
    n("btnIzadji", izadji);
    if (n.failed()) return fail(n.message());
    porukaDijalog = engine().find("porukaDijalog");
    korisnik->setAction([this] { KorisnikClick(); });
    btnDodaj->setAction([this] { Zvuk::Play(efekat::tipka); DodajClick(); });
    izadji->setAction([this] { Zvuk::Play(efekat::tipka); element().setActive(false); });
}

void MP_DodajPrijatelja::onEnable()
{
    tast_ = engine().findComponent<Tast>("tast");
    Drustvo::Prevedi(porukaTxt, "MP.DodajPr.Poruka");
    Drustvo::Prevedi(bntDodajTxt, "MP.DodajPr.Dodaj");
    Drustvo::Prevedi(btnIzadjiTxt, "Sve.Izadji");
    btnDodaj->setUsable(false);
    every(0.2, 0.5, [this] { ProvjeraBtnDodaj(); });
}

void MP_DodajPrijatelja::onDisable()
{
    if (tast_ && tast_->element().active()) tast_->Zatvori();
}

void MP_DodajPrijatelja::KorisnikClick()
{
    if (tast_) tast_->Tastatura(korisnikTxt, korisnikTxt->plainText(), Tast::ImePrijatelja, 12, false, true);
}

void MP_DodajPrijatelja::ProvjeraBtnDodaj()
{
    const std::string ime = korisnikTxt->plainText();
    btnDodaj->setUsable(!ime.empty() && utf8::length(ime) >= 3 && ime != stanje().profil.igracIme);
}

void MP_DodajPrijatelja::DodajClick()
{
    if (stanje().drustvo.txtTrazimPrijatelja != stanje().profil.igracID) startRoutine(PosaljiZahtjev(), "PosaljiZahtjev");
}

platform::Routine MP_DodajPrijatelja::PosaljiZahtjev()
{
    const std::string cilj = stanje().drustvo.txtTrazimPrijatelja;
    auto zahtjev = baza.DodajPrijatelja(cilj);
    co_await *zahtjev;
    const std::string odgovor = zahtjev->odgovor();
    for (const auto& [rijec, kljuc] : kOdgovori) {
        if (odgovor != rijec) continue;
        if (porukaDijalog) porukaDijalog->get<PorukaDijalog>()->Prikazi(Drustvo::Prevod(kljuc));
        if (odgovor == "OK" && stanje().veza.server)
            stanje().veza.server->sendData(HubPoruke::Spoji({HubPoruke::DP, stanje().profil.igracID, cilj}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    }
}
