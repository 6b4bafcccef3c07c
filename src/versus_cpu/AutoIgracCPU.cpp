// Demo player of the versus-computer match.
#include "versus_cpu/AutoIgracCPU.h"

#include "core/Globals.h"
#include "core/ImenaEkrana.h"
#include "online/Mec.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "versus_cpu/MP_VersusCPU.h"

#include <vector>

namespace {

// The close button of the full-screen advertisement page.
constexpr const char* kZatvoriOglas = "HouseAds/Interstitial/Close";

}  // namespace

AutoIgracCPU& AutoIgracCPU::Pokreni(platform::Engine& engine, std::uint64_t seed, int levelCPU)
{
    platform::Element& e = engine.survivors().addChild("AutoIgracCPU");
    AutoIgracCPU& a = e.add<AutoIgracCPU>();
    a.random_.seed(seed);
    a.levelCPU_ = levelCPU;
    return a;
}

void AutoIgracCPU::start()
{
    startRoutine(Igraj(), "Igraj");
}

Mec* AutoIgracCPU::Ekran()
{
    return engine().screenName() == ImenaEkrana::MPVersusCPU ? engine().root().getInChildren<Mec>() : nullptr;
}

platform::Routine AutoIgracCPU::Napadni(Mec& mec)
{
    std::vector<const char*> mogu;
    const std::pair<platform::Button*, const char*> dugmad[] = {
        {mec.dugmeBomba, "dugmeBomba"}, {mec.dugmeLed, "dugmeLed"}, {mec.dugmeZemljotres, "dugmeZemljotres"}};
    for (const auto& [dugme, ime] : dugmad)
        if (dugme->usable())
            mogu.push_back(ime);
    if (mogu.empty())
        co_return;
    ++napadi_;
    co_await Pritisni(mogu[static_cast<std::size_t>(Izmedju(0, static_cast<double>(mogu.size()))) % mogu.size()]);
}

platform::Routine AutoIgracCPU::IgrajRundu()
{
    // Look at the board before the first word; the screen is looked up after every wait, since a round
    // may end (or the screen be left) meanwhile.
    co_await platform::seconds(Izmedju(0.8, 1.6));
    for (Mec* mec = Ekran(); mec && mec->vrijemeAktivno && !mec->jaZavrsio; mec = Ekran()) {
        if (Globals::tipIgre == 2 && mec->funPanel->activeInHierarchy() && !mec->blokirajSmetnje->active() &&
            Slucaj(vjerovatnocaNapada))
            co_await Napadni(*mec);
        co_await PokusajRijec();
        co_await platform::seconds(Izmedju(0.8, 2.2));
    }
}

platform::Routine AutoIgracCPU::Igraj()
{
    for (;;) {
        co_await platform::nextFrame();
        // A full-screen advertisement covers whatever screen is below until it is closed.
        if (platform::Element* oglas = engine().find(kZatvoriOglas); oglas && oglas->activeInHierarchy()) {
            co_await platform::realSeconds(Izmedju(1.0, 2.0));
            co_await Pritisni(kZatvoriOglas);
            continue;
        }
        if (engine().screenName() == ImenaEkrana::GlavniMeni) {
            co_await platform::seconds(1.5);
            // The mode picker is not part of the menu yet: the match is set up as it would set it up.
            if (engine().screenName() == ImenaEkrana::GlavniMeni) {
                MP_VersusCPU::Pripremi(levelCPU_, 2);
                engine().loadScreen(ImenaEkrana::MPVersusCPU);
            }
            continue;
        }
        Mec* mec = Ekran();
        if (!mec)
            continue;
        if (platform::Element* kraj = engine().find("svePogodjeno/ButtonKraj"); kraj && kraj->activeInHierarchy()) {
            co_await platform::seconds(2);
            ++mecevi_;
            co_await Pritisni("svePogodjeno/ButtonKraj");
        } else if (mec->vrijemeAktivno && !mec->jaZavrsio) {
            co_await IgrajRundu();
        }
    }
}
