// Start-up wiring between subsystems that do not know each other.
#include "app/GameServices.h"

#include <string>

#include "webapi/KartaHuba.h"
#include "webapi/OutboxPogon.h"
#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "localization/Jezik.h"
#include "platform/Preferences.h"
#include "shell/OcjenaPrefs.h"
#include "single/IgraVezeZadano.h"

namespace app {

void connectGameServices(platform::Engine& engine)
{
    stanje().Pokretanje();
    // The stored language, for a screen started directly; without one the language stays unset, so the
    // main menu sees a first run (and a board screen started directly falls back to English).
    if (const platform::Preferences& prefs = platform::Preferences::shared(); prefs.hasKey(KljuceviPrefs::jezik))
        stanje().tabla.jezik = prefs.getString(KljuceviPrefs::jezik, "");
    NoobHubSlanje::MozeSlati(engine);
    // The hub ticket is kept fresh whatever screen is up.
    KartaHuba::Osiguraj(engine);
    // Every backend write goes out through the outbox, and what an earlier run left in it goes now.
    OutboxPogon::Osiguraj(engine);
    // Queued like every presence request; Jezik only calls it while the presence connection is up.
    Jezik::posaljiNaServer = [](const std::string& payload) {
        if (stanje().veza.server) stanje().veza.server->sendData(payload, NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    };
    // Every finished game of a board screen counts for the rating prompt.
    IgraVezeZadano::brojiPartiju = &OcjenaPrefs::Dodaj;
}

}  // namespace app
