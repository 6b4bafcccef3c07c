// The presence connection Globals.server: opened and subscribed to the player's presence channel at a login
// or after a resume, closed when the application pauses or the player logs out.
#pragma once

namespace Prisustvo {

// Makes a new hub client as Globals.server and connects it (blocking); on success subscribes to
// "Tessarion|" + Globals.igracID + "|" + Globals.jezik and returns true. On failure Globals.server is the
// unconnected client and false is returned. Globals.serverPovezan is the caller's to set.
bool Otvori();
// Closes Globals.server if there is one and drops it; clears Globals.serverPovezan.
void Zatvori();

}  // namespace Prisustvo
