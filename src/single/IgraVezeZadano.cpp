// Outside calls of the board screens in this build.
#include "single/IgraVezeZadano.h"

#include "core/Baneri.h"
#include "webapi/Baza.h"
#include "core/Stanje.h"
#include "core/Konst.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/PozivZaIgruZapis.h"
#include "hub/Prisustvo.h"
#include "platform/Component.h"
#include "platform/Element.h"
#include "platform/HouseAds.h"
#include "base/Verify.h"

#include <algorithm>

// Passes a board screen's outside requests on to Baza, Baneri and Prisustvo. Pocni has to run
// first: it stores the screen that later calls use for their routines and engine, creates the
// advertisement, and registers the handlers that the presence poll feeds. Baza is created by the
// first request that needs it and then reused.
IgraVezeZadano::IgraVezeZadano() = default;
// Defined here, where Baza is a complete type: destroying baza_ needs that, and the header only
// declares the class.
IgraVezeZadano::~IgraVezeZadano() = default;

void IgraVezeZadano::Pocni(const Ekran& ekran)
{
    // Later calls dereference vlasnik without a test, so a null one has to stop here; the two
    // banner elements may be null.
    VERIFY(ekran.vlasnik, "the outside calls need the screen that makes them");
    ekran_ = ekran;
    interstitialOglas = Oglasi().createInterstitial(Konst::oglasInterstitial());
    request_add = Oglasi().defaultRequest();
    // The two invitation handlers capture this pointer by value, so the element must live as long
    // as they can be called.
    platform::Element* baner = ekran.pozivZaIgruEkran;
    prisustvo_.Na(std::string(HubPoruke::GmZ), [baner](const PrijemPrisustva::Polja& p) {
        // Primi stands first so that an invitation is still processed when the screen has no
        // banner.
        if (!PozivZaIgruZapis::Primi(p) || !baner) return;
        // A newer invitation shows its inviter and runs its own 8 s.
        baner->setActive(false);
        baner->setActive(true);
    });
    prisustvo_.Na(std::string(HubPoruke::CnGmZ), [baner](const PrijemPrisustva::Polja& p) {
        if (PozivZaIgruZapis::Povuci(p) && baner) baner->setActive(false);
    });
    prisustvo_.NaDP([this] {
        if (!baza_)
            baza_ = std::make_unique<Baza>();
        ekran_.vlasnik->startRoutine(baza_->SkiniZahtjeve(false), "SkiniZahtjeve");
    },
        ekran.pozivZaPrijateljstvo);
}

void IgraVezeZadano::PosaljiPoene(TabelaPoena tabela, int pobjeda)
{
    if (!baza_)
        baza_ = std::make_unique<Baza>();
    // The routine can outlast this call, which is why Baza is held in a member and not in a local.
    ekran_.vlasnik->startRoutine(baza_->PosaljiPoene(tabela, pobjeda), "PosaljiPoene");
}

void IgraVezeZadano::PosaljiData()
{
    if (!baza_)
        baza_ = std::make_unique<Baza>();
    ekran_.vlasnik->startRoutine(baza_->PosaljiData(), "PosaljiData");
}

void IgraVezeZadano::PrijaviRijec(const std::string& rijec, RazlogPrijave razlog)
{
    if (!baza_)
        baza_ = std::make_unique<Baza>();
    // Each report runs on its own: a second word reported at once must not end the first one's request.
    ekran_.vlasnik->startRoutine(baza_->PrijaviRijec(rijec, razlog));
}

void IgraVezeZadano::PrijaviVaranje(const std::string& razlog)
{
    if (!baza_)
        baza_ = std::make_unique<Baza>();
    ekran_.vlasnik->startRoutine(baza_->PrijaviVaranje(razlog), "PrijaviVaranje");
}

void IgraVezeZadano::DodajOdigranuPartiju()
{
    if (brojiPartiju) brojiPartiju();
}

void IgraVezeZadano::UnistiBanerMultiplayera()
{
    Baneri::UnistiMultiplayer();
}

void IgraVezeZadano::UnistiBanerGlavnogMenija()
{
    Baneri::UnistiMainMenu();
}

platform::HouseAds& IgraVezeZadano::Oglasi() const
{
    return Baneri::Oglasi(ekran_.vlasnik->engine());
}

void IgraVezeZadano::UcitajOglas()
{
    // The pointer is weak: once the advertisement is gone, loading and showing do nothing and
    // OglasUcitan answers false.
    if (auto oglas = interstitialOglas.lock()) oglas->load(request_add);
}

bool IgraVezeZadano::OglasUcitan() const
{
    const auto oglas = interstitialOglas.lock();
    return oglas && oglas->isLoaded();
}
void IgraVezeZadano::PrikaziOglas()
{
    if (auto oglas = interstitialOglas.lock()) oglas->show();
}

void IgraVezeZadano::OdrzavajVezu()
{
    // Queued, not immediate: only a queued write that fails brings the reconnect.
    if (stanje().veza.server)
        stanje().veza.server->sendData(std::string(HubPoruke::OV), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
}

bool IgraVezeZadano::PonovoPovezi() { return Prisustvo::Otvori(); }

void IgraVezeZadano::ZatvoriVezu() { Prisustvo::Zatvori(); }
