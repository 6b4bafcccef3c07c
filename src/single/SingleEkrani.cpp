// Screen and component registration of the single-player mode.
#include "single/SingleEkrani.h"

#include "core/ImenaEkrana.h"
#include "core/Poeni.h"
#include "hub/PozivZaIgruEkran.h"
#include "hub/PozivZaPrijateljstvo.h"
#include "platform/Engine.h"
#include "single/Bomba.h"
#include "single/Led.h"
#include "single/PointerData.h"
#include "single/Pomoc.h"
#include "single/PomocNagrada.h"
#include "single/Pomoc_Strelica.h"
#include "single/Pomoc_video.h"
#include "single/PregledMeca.h"
#include "single/PregledRunde.h"
#include "single/Single.h"
#include "single/ZavrsiliSteNivo.h"
#include "single/Zemljotres.h"

namespace SingleEkrani {

void RegistrujKomponente(platform::Engine& engine)
{
    platform::ComponentTypes& t = engine.componentTypes();
    t.add<PointerData>("PointerData");
    // The invitation banner and the friend-request notice of every board screen.
    t.add<PozivZaIgruEkran>("PozivZaIgruEkran");
    t.add<PozivZaPrijateljstvo>("PozivZaPrijateljstvo");
    t.add<Poeni>("Poeni");
    t.add<ZavrsiliSteNivo>("ZavrsiliSteNivo");
    t.add<PomocNagrada>("PomocNagrada");
    t.add<Pomoc>("Pomoc");
    t.add<Pomoc_Strelica>("Pomoc_Strelica");
    t.add<Bomba>("Bomba");
    t.add<Led>("Led");
    t.add<Zemljotres>("Zemljotres");
    t.add<Pomoc_video>("Pomoc_video");
    // The round's review and the summary of the rounds, on every board screen.
    t.add<PregledRunde>("PregledRunde");
    t.add<PregledMeca>("PregledMeca");
}

// Registers the kinds along with the screen, so they are known when its layout is loaded.
void RegistrujSingle(platform::Engine& engine)
{
    RegistrujKomponente(engine);
    // One constant names both the screen and its layout. Each call of the factory makes a new
    // Single with the default null argument, so level and clock begin from their initial values.
    engine.screens().add(ImenaEkrana::Single, {.layout = ImenaEkrana::Single, .build = {}, .controller = [] { return std::make_unique<Single>(); }});
}

}  // namespace SingleEkrani
