// Screen and component registration of the online mode.
#include "online/OnlineEkrani.h"

#include "core/ImenaEkrana.h"
#include "online/Mec.h"
#include "online/MrezniProtivnik.h"
#include "online/ProtivnikOpcije.h"
#include "online/Multiplayer.h"
#include "online/ZavrsiliSteNivoMP.h"
#include "platform/Engine.h"
#include "single/SingleEkrani.h"

namespace OnlineEkrani {

// Adds the online mode's component kinds and its two screens to an engine. RegistrujMPClassic
// registers the kinds itself before the screens, so one call is enough for a match, and both
// layers build on the kinds that SingleEkrani brings. The strings given here are the keys of the
// kinds.
void RegistrujKomponente(platform::Engine& engine)
{
    SingleEkrani::RegistrujKomponente(engine);
    engine.componentTypes().add<ZavrsiliSteNivoMP>("ZavrsiliSteNivoMP");
    engine.componentTypes().add<ProtivnikOpcije>("ProtivnikOpcije");
}

void RegistrujMPClassic(platform::Engine& engine)
{
    RegistrujKomponente(engine);
    // Each call of the factory builds a new Mec that owns its own new MrezniProtivnik, so a match
    // never reuses an earlier controller or opponent object.
    engine.screens().add(ImenaEkrana::MPClassic, {.layout = Mec::kLayout, .build = {}, .controller = [] {
                                                      return std::make_unique<Mec>(std::make_unique<MrezniProtivnik>());
                                                  }});
    engine.screens().add(ImenaEkrana::Multiplayer, {.layout = ImenaEkrana::Multiplayer, .build = {}, .controller = [] {
                                                        return std::make_unique<Multiplayer>();
                                                    }});
}

}  // namespace OnlineEkrani
