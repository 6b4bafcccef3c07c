#pragma once
// Every screen of the game, registered by name, and the one a run starts with.

#include "app/Flags.h"
#include "platform/Engine.h"

namespace app {

// Registers the screens and the layout component kinds with `engine`, and sets the first screen.
// `flags` carries what screens may need from the command line (the data folder, addresses).
void registerScreens(platform::Engine& engine, const Flags& flags);

}  // namespace app
