// The screen catalogue: one add() per screen; the game's screens join here as they land.
#include "app/ScreenCatalog.h"

#include <memory>
#include <random>

#include "app/Welcome.h"
#include "core/ImenaEkrana.h"
#include "online/AutoIgracOnline.h"
#include "online/OnlineEkrani.h"
#include "single/AutoIgrac.h"
#include "single/SingleEkrani.h"
#include "versus_cpu/AutoIgracCPU.h"
#include "versus_cpu/MP_VersusCPU.h"

namespace app {

void registerScreens(platform::Engine& engine, const Flags& flags)
{
    platform::Screens& screens = engine.screens();
    screens.add("Welcome", {.layout = "Welcome", .build = nullptr, .controller = [] { return std::make_unique<Welcome>(); }});
    SingleEkrani::RegistrujSingle(engine);
    OnlineEkrani::RegistrujMPClassic(engine);
    MP_VersusCPU::Registruj(engine);
    // Until the real main menu joins the catalogue, a stand-in with one button back to single player.
    SingleEkrani::RegistrujPrivremeniMeni(engine);
    screens.setFirst(ImenaEkrana::Single);
    if (flags.autoplayOnline != 0) {
        // Online matches are started from the main menu; two demo players need guests of their own.
        screens.setFirst(ImenaEkrana::GlavniMeni);
        AutoIgracOnline::Pokreni(engine, flags.seed.value_or(std::random_device{}()), flags.autoplayOnline);
    } else if (flags.autoplayCpu != 0) {
        // Matches against the computer are started from the main menu.
        screens.setFirst(ImenaEkrana::GlavniMeni);
        AutoIgracCPU::Pokreni(engine, flags.seed.value_or(1), flags.autoplayCpu);
    } else if (flags.autoplay)
        AutoIgrac::Pokreni(engine, flags.seed.value_or(1));
}

}  // namespace app
