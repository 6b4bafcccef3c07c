// The shared presence poll.
#include "hub/PrijemPrisustva.h"

#include "core/Stanje.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "platform/Element.h"

#include <algorithm>

void PrijemPrisustva::Dodaj(std::string kod, Obrada obrada, bool svima)
{
    Obrade& o = obrade_[std::move(kod)];
    o.svima = svima;
    o.lista.push_back(std::move(obrada));
}

void PrijemPrisustva::Na(std::string kod, Obrada obrada) { Dodaj(std::move(kod), std::move(obrada), false); }

void PrijemPrisustva::NaSve(std::string kod, Obrada obrada) { Dodaj(std::move(kod), std::move(obrada), true); }

void PrijemPrisustva::NaDP(std::function<void()> skiniZahtjeve, platform::Element* obavijest)
{
    Na(std::string(HubPoruke::DP), [skini = std::move(skiniZahtjeve), obavijest](const Polja&) {
        skini();
        if (obavijest && !stanje().profil.ulogovanKaoGost) obavijest->setActive(true);
    });
}

void PrijemPrisustva::ReceiveData()
{
    if (!stanje().veza.serverPovezan || !stanje().veza.server) return;
    NoobHub& hub = *stanje().veza.server;
    std::erase(hub.poruke, std::string(HubPoruke::obradjena));
    hub.receiveData();
    prekinuto_ = false;
    // Handlers may show things, load a screen or stop the poll, but never touch the list; an index loop
    // all the same.
    for (std::size_t i = 0; i < hub.poruke.size() && !prekinuto_; ++i) {
        const Polja polja = HubPoruke::Polja(hub.poruke[i]);
        hub.poruke[i] = HubPoruke::obradjena;
        auto it = obrade_.find(polja[0]);
        if (it == obrade_.end()) continue;
        if (!it->second.svima && (polja.size() < 3 || polja[2] != stanje().profil.igracID)) continue;
        // A handler added during the call waits for the next entry.
        const std::vector<Obrada> lista = it->second.lista;
        for (const Obrada& obrada : lista) obrada(polja);
    }
}
