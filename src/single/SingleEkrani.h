// Registers what the single-player mode brings to an engine: its component kinds (so layouts can name
// them) and the screens "Single" and, until the real main menu exists, a placeholder "Main_Menu".
#pragma once

namespace platform {
class Engine;
}

namespace SingleEkrani {

// Component kinds: PointerData, Poeni, ZavrsiliSteNivo, PomocNagrada, Pomoc, Pomoc_Strelica, Bomba, Led,
// Zemljotres, Pomoc_video. Safe to call more than once.
void RegistrujKomponente(platform::Engine& engine);

// The components above and the screen "Single".
void RegistrujSingle(platform::Engine& engine);

// A stand-in "Main_Menu": a title and one button that loads "Single". Registered only when no other
// "Main_Menu" is.
void RegistrujPrivremeniMeni(platform::Engine& engine);

}  // namespace SingleEkrani
