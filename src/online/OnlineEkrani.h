// Registers what the online mode brings to an engine: the result panel's component kind, the matchmaking
// screen "Multiplayer" and the screen "MP_Classic" (the match core against a player through the hub).
#pragma once

namespace platform {
class Engine;
}

namespace OnlineEkrani {

// The component kinds the match layout names: ZavrsiliSteNivoMP and those of the board screens (tiles,
// power-up effects). Safe to call more than once; the versus-computer screen calls it too.
void RegistrujKomponente(platform::Engine& engine);

// The components above and the screens "Multiplayer" and "MP_Classic".
void RegistrujMPClassic(platform::Engine& engine);

}  // namespace OnlineEkrani
