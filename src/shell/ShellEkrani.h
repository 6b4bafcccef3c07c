// Registers what the app shell brings to an engine: the component kinds of the main menu's layout and the
// screen "Main_Menu".
#pragma once

namespace platform {
class Engine;
}

namespace ShellEkrani {

// Component kinds (Zvuk, AvatariHolder, PorukaDijalog, OcjenaPrefs, IzborJezika, Tast, Tastatura and the
// single-player panel kinds the menu's tutorial panels use) and the screen "Main_Menu".
void RegistrujGlavniMeni(platform::Engine& engine);

}  // namespace ShellEkrani
