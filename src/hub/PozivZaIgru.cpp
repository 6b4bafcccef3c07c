// The invitation pop-up.
#include "hub/PozivZaIgru.h"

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

void PozivZaIgru::awake()
{
    platform::LayoutBinder b(element());
    platform::Button *da = nullptr, *ne = nullptr;
    b("pozivSlika", slika);
    b("pozivIme", ime);
    b("pozivPrihvati", da);
    b("pozivOdbij", ne);
    if (b.failed()) return fail(b.message());
    da->setAction([this] { PrihvatiPoziv(); });
    ne->setAction([this] { OdbijPoziv(); });
}

void PozivZaIgru::onEnable()
{
    ime->setPlainText(PozivZaIgruZapis::Polje("Ime"));
    // Which kind of match the friend asks for.
    if (platform::Element* t = element().find("pozivTip"))
        if (auto* tip = t->get<platform::Label>())
            if (auto it = stanje().tabla.prevod.find(PozivZaIgruZapis::TipIgre() == 1 ? "MP.Classic" : "MP.Fun"); it != stanje().tabla.prevod.end())
                tip->setText(it->second);
    AvatarSlika::Postavi(engine(), *slika, PozivZaIgruZapis::Polje("Slika"));
}

void PozivZaIgru::PrihvatiPoziv()
{
    PozivZaIgruZapis::Zavrsi();
    engine().loadScreen(ImenaEkrana::Multiplayer);
}

void PozivZaIgru::OdbijPoziv()
{
    PozivZaIgruZapis::Zavrsi();
    if (stanje().veza.server)
        stanje().veza.server->sendData(HubPoruke::Spoji({HubPoruke::OdPr, stanje().profil.igracID, PozivZaIgruZapis::Polje("Posiljalac")}),
            NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    element().setActive(false);
}
