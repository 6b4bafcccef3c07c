// Start-up wiring between subsystems that do not know each other.
#include "app/GameServices.h"

#include <string>

#include "core/Globals.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "localization/Jezik.h"
#include "platform/Preferences.h"

namespace app {

void connectGameServices(platform::Engine& engine)
{
    Globals::Pokretanje();
    // The stored language ("jezik") until the main menu's picker is there to choose one.
    Globals::jezik = platform::Preferences::shared().getString("jezik", "EN");
    NoobHubSlanje::MozeSlati(engine);
    // Queued like every presence request; Jezik only calls it while the presence connection is up.
    Jezik::posaljiNaServer = [](const std::string& payload) {
        if (Globals::server) Globals::server->sendData(payload, NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    };
}

}  // namespace app
