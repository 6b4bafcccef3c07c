// Registers what the single-player mode brings to an engine: its component kinds (so layouts can name
// them) and the screen "Single".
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

}  // namespace SingleEkrani
