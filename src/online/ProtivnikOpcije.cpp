// The opponent options panel.
#include "online/ProtivnikOpcije.h"

#include "platform/LayoutBinder.h"
#include "core/Stanje.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "sound/Zvuk.h"

#include <algorithm>
#include <string_view>

void ProtivnikOpcije::awake()
{
    platform::LayoutBinder n(element());
    n("btnZahtjev", btnZahtjev);
    n("btnZahtjevTxt", btnZahtjevTxt);
    n("protivnikOpcijeSlika", protivnikOpcije);
    platform::Button* zatvori = nullptr;
    n("protivnikOpcijeZatvori", zatvori);
    if (n.failed()) return fail(n.message());
    btnZahtjev->setAction([this] { Zvuk::Play(efekat::tipka); PosaljiZahtjevClick(); });
    zatvori->setAction([this] { element().setActive(false); });
}

void ProtivnikOpcije::onEnable()
{
    if (auto it = stanje().tabla.prevod.find("Protivnik.Opcije.Zahtjev"); it != stanje().tabla.prevod.end())
        btnZahtjevTxt->setText(it->second);
    const bool prijatelj = std::ranges::any_of(stanje().drustvo.prijateljiLista, [](std::string_view unos) {
        return unos.substr(0, unos.find('#')) == stanje().mec.igracSuparnikID;
    });
    btnZahtjev->setUsable(!prijatelj);
}

void ProtivnikOpcije::PosaljiZahtjevClick() { startRoutine(PosaljiZahtjev(), "PosaljiZahtjev"); }

platform::Routine ProtivnikOpcije::PosaljiZahtjev()
{
    const std::string cilj = stanje().mec.igracSuparnikID;
    auto zahtjev = baza.DodajPrijatelja(cilj);
    co_await *zahtjev;
    const std::string odgovor = zahtjev->odgovor();
    if (odgovor == "NEMA" || odgovor == "VecPr" || odgovor == "ImaZah" || odgovor == "OK") btnZahtjev->setUsable(false);
    if (odgovor == "OK" && stanje().veza.server)
        stanje().veza.server->sendData(HubPoruke::Spoji({HubPoruke::DP, stanje().profil.igracID, cilj}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    element().setActive(false);
}
