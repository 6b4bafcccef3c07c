// Component registration of the social panels.
#include "social/DrustvoEkrani.h"

#include "social/Kupi.h"
#include "social/ListaZahtjeva.h"
#include "social/MPIzbor.h"
#include "social/MP_DodajPrijatelja.h"
#include "social/PrisustvoMeni.h"
#include "social/Tabela.h"
#include "social/ZnackaZahtjeva.h"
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
