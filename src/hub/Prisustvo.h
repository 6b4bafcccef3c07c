// The presence connection stanje().veza.server: opened and subscribed to the player's presence channel at a login
// or after a resume, closed when the application pauses or the player logs out.
#pragma once

namespace Prisustvo {

// Makes a new hub client as stanje().veza.server and connects it (blocking); on success subscribes to
// "Tessarion|" + stanje().profil.igracID + "|" + stanje().tabla.jezik and returns true. On failure stanje().veza.server is the
// unconnected client and false is returned. stanje().veza.serverPovezan is the caller's to set.
bool Otvori();
// Closes stanje().veza.server if there is one and drops it; clears stanje().veza.serverPovezan.
void Zatvori();

}  // namespace Prisustvo
