// Demo player of the versus-computer match.
#include "versus_cpu/AutoIgracCPU.h"

#include "core/ImenaEkrana.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "versus_cpu/MP_VersusCPU.h"

AutoIgracCPU& AutoIgracCPU::Pokreni(platform::Engine& engine, std::uint64_t seed, int levelCPU)
{
    platform::Element& e = engine.survivors().addChild("AutoIgracCPU");
    AutoIgracCPU& a = e.add<AutoIgracCPU>();
    a.random_.seed(seed);
    a.levelCPU_ = levelCPU;
    return a;
}

platform::Routine AutoIgracCPU::StartMeca()
{
    co_await platform::seconds(1.5);
    // Two players opens the mode picker's panel; its versus-computer controls do nothing yet, so the
    // match is set up as the picker would set it up (Fun, the chosen strength).
    if (platform::Element* dvaIgraca = engine().find("igraca2Btn"); dvaIgraca && dvaIgraca->activeInHierarchy()) {
        co_await Pritisni("igraca2Btn");
        co_await platform::seconds(0.8);
    }
    if (engine().screenName() == ImenaEkrana::GlavniMeni) {
        MP_VersusCPU::Pripremi(levelCPU_, 2);
        engine().loadScreen(ImenaEkrana::MPVersusCPU);
    }
}
