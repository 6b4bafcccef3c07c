// Start-up wiring between subsystems that do not know each other: the hub's sending component, the
// language switch's notice to the hub, and the board screens' count of finished games for the rating prompt.
#pragma once

#include "platform/Engine.h"

namespace app {

// Prepares the shared state (stanje(): the start values, the stored language if any), creates the surviving
// hub sending component and lets a language change tell the hub. Call once, after the build configuration
// and the data folder are set up and before the first screen loads.
void connectGameServices(platform::Engine& engine);

}  // namespace app
