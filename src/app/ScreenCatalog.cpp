// The screen catalogue: every screen of the game registered in one place, and the demo player the flags ask for.
#include "app/ScreenCatalog.h"

#include <cctype>
#include <random>

#include "social/DrustvoEkrani.h"
#include "core/ImenaEkrana.h"
#include "online/AutoIgracOnline.h"
#include "online/AutoIgracPrijatelj.h"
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
    AutoIgrac* igrac = nullptr;
    // Two demo players against each other need guests of their own (names from the seed).
    const std::uint64_t seed = flags.seed.value_or(playsAgainstOthers(flags) ? std::random_device{}() : 1);
    if (flags.autoplayOnline != 0)
        igrac = &AutoIgracOnline::Pokreni(engine, seed, flags.autoplayOnline);
    else if (!flags.autoplayInvite.empty() || flags.autoplayAccept)
        igrac = &AutoIgracPrijatelj::Pokreni(engine, seed, flags.autoplayInvite);
    else if (flags.autoplayCpu != 0)
        igrac = &AutoIgracCPU::Pokreni(engine, seed, flags.autoplayCpu);
    else if (flags.autoplay)
        igrac = &AutoIgrac::Pokreni(engine, seed);
    if (auto* mec = dynamic_cast<AutoIgracMec*>(igrac))
        mec->revansi = flags.autoplayRematch;
    if (igrac && !flags.account.empty()) {
        // Typed in capitals, as the keys show them.
        auto velika = [](std::string s) {
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        igrac->nalog = velika(flags.account);
        igrac->sifra = velika(flags.accountPassword);
    }
}

}  // namespace app
