// The screen catalogue: one registration per screen; the game's screens join here as they land.
#include "app/ScreenCatalog.h"

#include <random>

#include "backend/DrustvoEkrani.h"
#include "core/ImenaEkrana.h"
#include "online/AutoIgracOnline.h"
#include "online/OnlineEkrani.h"
#include "shell/ShellEkrani.h"
#include "single/AutoIgrac.h"
#include "single/SingleEkrani.h"
#include "versus_cpu/AutoIgracCPU.h"
#include "versus_cpu/MP_VersusCPU.h"

namespace app {

void registerScreens(platform::Engine& engine, const Flags& flags)
{
    ShellEkrani::RegistrujGlavniMeni(engine);
    DrustvoEkrani::RegistrujKomponente(engine);
    SingleEkrani::RegistrujSingle(engine);
    OnlineEkrani::RegistrujMPClassic(engine);
    MP_VersusCPU::Registruj(engine);
    engine.screens().setFirst(ImenaEkrana::GlavniMeni);
    if (flags.autoplayOnline != 0)
        // Two demo players need guests of their own.
        AutoIgracOnline::Pokreni(engine, flags.seed.value_or(std::random_device{}()), flags.autoplayOnline);
    else if (flags.autoplayCpu != 0)
        AutoIgracCPU::Pokreni(engine, flags.seed.value_or(1), flags.autoplayCpu);
    else if (flags.autoplay)
        AutoIgrac::Pokreni(engine, flags.seed.value_or(1));
}

}  // namespace app
