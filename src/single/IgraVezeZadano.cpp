// Outside calls of the board screens in this build.
#include "single/IgraVezeZadano.h"

#include "core/Baneri.h"
#include "backend/Baza.h"
#include "core/Globals.h"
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

IgraVezeZadano::IgraVezeZadano() = default;
IgraVezeZadano::~IgraVezeZadano() = default;

void IgraVezeZadano::Pocni(const Ekran& ekran)
{
    VERIFY(ekran.vlasnik, "the outside calls need the screen that makes them");
    ekran_ = ekran;
    interstitialOglas = &Oglasi().createInterstitial(Konst::oglasInterstitial());
    request_add = Oglasi().defaultRequest();
}

void IgraVezeZadano::PosaljiPoene(TabelaPoena tabela, int pobjeda)
{
    if (!baza_)
        baza_ = std::make_unique<Baza>();
    ekran_.vlasnik->startRoutine(baza_->PosaljiPoene(tabela, pobjeda), "PosaljiPoene");
}

void IgraVezeZadano::PosaljiData()
{
    if (!baza_)
        baza_ = std::make_unique<Baza>();
    ekran_.vlasnik->startRoutine(baza_->PosaljiData(), "PosaljiData");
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

void IgraVezeZadano::UcitajOglas() { interstitialOglas->load(request_add); }

bool IgraVezeZadano::OglasUcitan() const { return interstitialOglas->isLoaded(); }
void IgraVezeZadano::PrikaziOglas() { interstitialOglas->show(); }

void IgraVezeZadano::ReceiveDataServer1()
{
    if (!Globals::serverPovezan || !Globals::server)
        return;
    NoobHub& hub = *Globals::server;
    std::erase_if(hub.poruke, [](const std::string& p) { return p == HubPoruke::obradjena; });
    hub.receiveData();
    for (std::string& poruka : hub.poruke) {
        const std::vector<std::string> polja = HubPoruke::Polja(poruka);
        if (polja.size() > 2 && polja[2] == Globals::igracID) {
            const std::string& kod = polja[0];
            if (kod == HubPoruke::GmZ) {
                if (PozivZaIgruZapis::Primi(polja) && ekran_.pozivZaIgruEkran) {
                    // A newer invitation shows its inviter and runs its own 8 s.
                    ekran_.pozivZaIgruEkran->setActive(false);
                    ekran_.pozivZaIgruEkran->setActive(true);
                }
            } else if (kod == HubPoruke::CnGmZ) {
                if (PozivZaIgruZapis::Povuci(polja) && ekran_.pozivZaIgruEkran)
                    ekran_.pozivZaIgruEkran->setActive(false);
            } else if (kod == HubPoruke::DP) {
                if (!baza_)
                    baza_ = std::make_unique<Baza>();
                ekran_.vlasnik->startRoutine(baza_->SkiniZahtjeve(false), "SkiniZahtjeve");
                if (ekran_.pozivZaPrijateljstvo && !Globals::ulogovanKaoGost)
                    ekran_.pozivZaPrijateljstvo->setActive(true);
            }
        }
        poruka = HubPoruke::obradjena;
    }
}

void IgraVezeZadano::OdrzavajVezu()
{
    // Queued, not immediate: only a queued write that fails brings the reconnect.
    if (Globals::server)
        Globals::server->sendData(std::string(HubPoruke::OV), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
}

bool IgraVezeZadano::PonovoPovezi() { return Prisustvo::Otvori(); }

void IgraVezeZadano::ZatvoriVezu() { Prisustvo::Zatvori(); }
