// Opening and closing the presence connection.
#include "hub/Prisustvo.h"

#include "core/Globals.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"

namespace Prisustvo {

// Replaces and retires the shared presence client. Otvori installs the new client before
// connecting it, so even a failed attempt drops the old pointer; Zatvori closes the client before
// releasing it.
bool Otvori()
{
    Globals::server = std::make_shared<NoobHub>();
    if (!Globals::server->setupSocket())
        return false;
    Globals::server->subscribe(HubPoruke::KanalPrisustva(Globals::igracID, Globals::jezik));
    return true;
}

void Zatvori()
{
    Globals::serverPovezan = false;
    if (Globals::server) {
        Globals::server->closeSocket();
        Globals::server.reset();
    }
}

}  // namespace Prisustvo
