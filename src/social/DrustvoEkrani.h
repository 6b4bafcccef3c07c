// Registration of the social panels' components (mode picker, friend panels, leaderboards, store,
// invitation views) for the main menu's layout.
#pragma once

namespace platform {
class Engine;
}

namespace DrustvoEkrani {

// Call with the main menu's registration; the main menu's layout names these components.
void RegistrujKomponente(platform::Engine& engine);

}  // namespace DrustvoEkrani
