// Demo player of online matches.
#include "online/AutoIgracOnline.h"

#include "core/Globals.h"
#include "core/ImenaEkrana.h"
#include "core/Konst.h"
#include "platform/Element.h"
#include "platform/Engine.h"

AutoIgracOnline& AutoIgracOnline::Pokreni(platform::Engine& engine, std::uint64_t seed, int tipIgre)
{
    platform::Element& e = engine.survivors().addChild("AutoIgracOnline");
    AutoIgracOnline& a = e.add<AutoIgracOnline>();
    a.random_.seed(seed);
    a.seed_ = seed;
    a.tipIgre_ = tipIgre;
    return a;
}

void AutoIgracOnline::PrijaviGosta(std::uint64_t seed)
{
    if (Globals::ulogovan)
        return;
    const std::string broj = std::to_string(seed % 1000000);
    Globals::igracID = "gst_" + broj;
    Globals::igracIme = "Guest " + broj;
    Globals::igracLevel = 1;
    Globals::ulogovan = true;
    Globals::ulogovanKaoGost = true;
    // A guest starts with the guest stocks of the build configuration (ciphertext, copied as it is).
    Globals::coins = Konst::gostBrojCoins();
    Globals::stanjeBomba = Konst::gostBrojBombi();
    Globals::stanjeLed = Konst::gostBrojLed();
    Globals::stanjeZemljotres = Konst::gostBrojZemljotres();
    Globals::stanjePomoc = Konst::gostBrojPomoc();
    if (Globals::jezik.empty())
        Globals::jezik = "EN";
}

platform::Routine AutoIgracOnline::StartMeca()
{
    co_await platform::seconds(Izmedju(1.0, 2.0));
    if (engine().screenName() != ImenaEkrana::GlavniMeni)
        co_return;
    // The main menu's online entry is not part of the menu yet: the search is set up as it would set it up.
    PrijaviGosta(seed_);
    Globals::tipIgre = tipIgre_;
    Globals::tipIgreMP = 1;
    engine().loadScreen(ImenaEkrana::Multiplayer);
}
