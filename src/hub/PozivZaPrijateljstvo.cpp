// The friend-request notice.
#include "hub/PozivZaPrijateljstvo.h"

#include "core/Stanje.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"

void PozivZaPrijateljstvo::awake()
{
    // A tap opens the request list where the screen has one.
    if (auto* dugme = element().get<platform::Button>())
        dugme->setAction([this] {
            element().setActive(false);
            if (platform::Element* lista = engine().find("listaZahtjeva")) lista->setActive(true);
        });
}

void PozivZaPrijateljstvo::onEnable()
{
    if (auto* pozivPoruka = element().getInChildren<platform::Label>())
        if (auto it = stanje().tabla.prevod.find("Main.DobiliStePoziv"); it != stanje().tabla.prevod.end()) pozivPoruka->setText(it->second);
    zatvori_ = after(trajanje, [this] { ZatvoriPoziv(); });
}

// Timers stop with the component, so an earlier hide leaves nothing pending.
void PozivZaPrijateljstvo::onDisable() { zatvori_ = 0; }

void PozivZaPrijateljstvo::ZatvoriPoziv() { element().setActive(false); }
