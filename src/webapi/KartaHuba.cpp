// The registered player's hub ticket and its refresh.
#include "webapi/KartaHuba.h"

#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "base/ParseNumber.h"

#include <chrono>

namespace {

std::int64_t SistemskoVrijeme()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t Sada() { return KartaHuba::sada ? KartaHuba::sada() : SistemskoVrijeme(); }

}  // namespace

KartaHuba& KartaHuba::Osiguraj(platform::Engine& engine)
{
    if (KartaHuba* postojeca = engine.survivors().getInChildren<KartaHuba>()) return *postojeca;
    return engine.survivors().addChild(imeKomponente).add<KartaHuba>();
}

std::optional<std::int64_t> KartaHuba::Istek(std::string_view karta)
{
    const std::size_t prva = karta.find('|');
    if (prva == std::string_view::npos) return std::nullopt;
    const std::size_t druga = karta.find('|', prva + 1);
    if (druga == std::string_view::npos || karta.find('|', druga + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view broj = karta.substr(prva + 1, druga - prva - 1);
    return base::parseNumber<std::int64_t>(broj);
}

bool KartaHuba::TrebaNova()
{
    if (!Sesija::Aktivna()) return false;
    const std::optional<std::int64_t> istek = Istek(stanje().veza.hubKarta);
    return !istek || *istek - Sada() < rezervaSekundi;
}

platform::Routine KartaHuba::Preuzmi(Baza& baza)
{
    if (!Sesija::Aktivna()) co_return;
    const std::string id = stanje().profil.igracID;
    const auto zahtjev = baza.posalji(baza.Adrese().getKartu(id));
    co_await *zahtjev;
    const std::string odgovor = zahtjev->odgovor();
    // Only a ticket for the player still logged in: a logout (or another login) meanwhile drops the answer.
    if (Istek(odgovor) && odgovor.starts_with(id + "|") && Sesija::Aktivna() && stanje().profil.igracID == id)
        stanje().veza.hubKarta = odgovor;
}

void KartaHuba::start() { startRoutine(Pazi(), "Pazi"); }

void KartaHuba::onResume() { OsvjeziAkoTreba(); }

void KartaHuba::OsvjeziAkoTreba()
{
    if (TrebaNova() && !routineRunning("Osvjezi")) startRoutine(Preuzmi(baza_), "Osvjezi");
}

platform::Routine KartaHuba::Pazi()
{
    for (;;) {
        co_await platform::realSeconds(razmakProvjere);
        OsvjeziAkoTreba();
    }
}
