// The invitation banner.
#include "hub/PozivZaIgruEkran.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "hub/AvatarSlika.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/PozivZaIgruZapis.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"

void PozivZaIgruEkran::awake()
{
    platform::LayoutBinder b(element());
    platform::Button* dugme = nullptr;
    b("pozivIme", pozivIme);
    b("pozivSlika", pozivSlika);
    b.self(dugme);
    if (b.failed()) return fail(b.message());
    dugme->setAction([this] { PozivClick(); });
}

void PozivZaIgruEkran::onEnable()
{
    pozivIme->setPlainText(PozivZaIgruZapis::Polje("Ime"));
    AvatarSlika::Postavi(engine(), *pozivSlika, PozivZaIgruZapis::Polje("Slika"));
    zatvori_ = after(trajanje, [this] { ZatvoriPoziv(); });
}

void PozivZaIgruEkran::PozivClick()
{
    cancelTimer(zatvori_);
    if (stanje().veza.server2Povezan && stanje().veza.server2) {
        // The opponent of the running match sees that this player left.
        stanje().veza.server2->sendData(HubPoruke::Spoji({HubPoruke::Izl, stanje().profil.igracID, HubPoruke::izlazakPrijeMeca}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
        stanje().veza.server2->closeSocket();
        stanje().veza.server2Povezan = false;
        stanje().veza.server2.reset();
    }
    PozivZaIgruZapis::Zavrsi();
    stanje().mec.tipIgre = PozivZaIgruZapis::TipIgre();
    stanje().mec.tipIgreMP = 3;
    engine().loadScreen(ImenaEkrana::Multiplayer);
}

// The record stays active: the main menu offers the invitation again at its next start.
void PozivZaIgruEkran::ZatvoriPoziv() { element().setActive(false); }
