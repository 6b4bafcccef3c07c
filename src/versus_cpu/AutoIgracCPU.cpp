// Demo player of the versus-computer match.
#include "versus_cpu/AutoIgracCPU.h"

#include "core/ImenaEkrana.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Toggle.h"

#include <string>

AutoIgracCPU& AutoIgracCPU::Pokreni(platform::Engine& engine, std::uint64_t seed, int levelCPU)
{
    platform::Element& e = engine.survivors().addChild("AutoIgracCPU");
    AutoIgracCPU& a = e.add<AutoIgracCPU>();
    a.random_.seed(seed);
    a.levelCPU_ = levelCPU;
    return a;
}

platform::Routine AutoIgracCPU::Ukljuci(std::string ime)
{
    platform::Element* e = engine().find(ime);
    platform::Toggle* t = e ? e->get<platform::Toggle>() : nullptr;
    // Pressing a toggle that is on would turn it off: the picker keeps the last choice for the run.
    if (!t || t->isOn())
        co_return;
    co_await Pritisni(ime.c_str());
    co_await platform::seconds(Izmedju(0.3, 0.7));
}

platform::Routine AutoIgracCPU::StartMeca()
{
    co_await OtvoriIzborModa();
    if (!NaIzboruModa())
        co_return;
    co_await Pritisni("mpProtivCPU");
    co_await platform::seconds(0.6);
    co_await Ukljuci("cpuLevel" + std::to_string(levelCPU_));
    co_await Ukljuci("cpuFunBtn");
    co_await Pritisni("cpuPocniBtn");
    co_await platform::nextFrame();
}
