// Component registration of the social panels.
#include "backend/DrustvoEkrani.h"

#include "backend/Kupi.h"
#include "backend/ListaZahtjeva.h"
#include "backend/MPIzbor.h"
#include "backend/MP_DodajPrijatelja.h"
#include "backend/PrisustvoMeni.h"
#include "backend/Tabela.h"
#include "backend/ZnackaZahtjeva.h"
#include "hub/PozivZaIgru.h"
#include "platform/Engine.h"

namespace DrustvoEkrani {

void RegistrujKomponente(platform::Engine& engine)
{
    platform::ComponentTypes& t = engine.componentTypes();
    t.add<MPIzbor>("MPIzbor");
    t.add<MP_DodajPrijatelja>("MP_DodajPrijatelja");
    t.add<ListaZahtjeva>("ListaZahtjeva");
    t.add<PozivZaIgru>("PozivZaIgru");
    t.add<PrisustvoMeni>("PrisustvoMeni");
    t.add<Tabela>("Tabela");
    t.add<Kupi>("Kupi");
    t.add<ZnackaZahtjeva>("ZnackaZahtjeva");
}

}  // namespace DrustvoEkrani
