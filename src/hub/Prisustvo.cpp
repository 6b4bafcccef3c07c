// Opening and closing the presence connection.
#include "hub/Prisustvo.h"

#include "core/Stanje.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"

namespace Prisustvo {

bool Otvori()
{
    stanje().veza.server = std::make_shared<NoobHub>();
    if (!stanje().veza.server->setupSocket())
        return false;
    stanje().veza.server->subscribe(HubPoruke::KanalPrisustva(stanje().profil.igracID, stanje().tabla.jezik));
    return true;
}

void Zatvori()
{
    stanje().veza.serverPovezan = false;
    if (stanje().veza.server) {
        stanje().veza.server->closeSocket();
        stanje().veza.server.reset();
    }
}

}  // namespace Prisustvo
