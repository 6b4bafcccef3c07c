// Screen and component registration of the single-player mode.
#include "single/SingleEkrani.h"

#include "core/ImenaEkrana.h"
#include "core/Poeni.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/LayoutBinder.h"
#include "single/Bomba.h"
#include "single/Led.h"
#include "single/PointerData.h"
#include "single/Pomoc.h"
#include "single/PomocNagrada.h"
#include "single/Pomoc_Strelica.h"
#include "single/Pomoc_video.h"
#include "single/Single.h"
#include "single/ZavrsiliSteNivo.h"
#include "single/Zemljotres.h"

namespace {

// The stand-in main menu: its one button starts a single-player game.
class PrivremeniMeni : public platform::Controller {
public:
    void bind(platform::LayoutBinder& b) override { b("jedanIgrac", jedanIgrac); }
    void start() override
    {
        jedanIgrac->setAction([this] { engine().loadScreen(ImenaEkrana::Single); });
    }

private:
    platform::Button* jedanIgrac = nullptr;
};

}  // namespace

namespace SingleEkrani {

void RegistrujKomponente(platform::Engine& engine)
{
    platform::ComponentTypes& t = engine.componentTypes();
    t.add<PointerData>("PointerData");
    t.add<Poeni>("Poeni");
    t.add<ZavrsiliSteNivo>("ZavrsiliSteNivo");
    t.add<PomocNagrada>("PomocNagrada");
    t.add<Pomoc>("Pomoc");
    t.add<Pomoc_Strelica>("Pomoc_Strelica");
    t.add<Bomba>("Bomba");
    t.add<Led>("Led");
    t.add<Zemljotres>("Zemljotres");
    t.add<Pomoc_video>("Pomoc_video");
}

void RegistrujSingle(platform::Engine& engine)
{
    RegistrujKomponente(engine);
    engine.screens().add(ImenaEkrana::Single, {.layout = ImenaEkrana::Single, .build = {}, .controller = [] { return std::make_unique<Single>(); }});
}

void RegistrujPrivremeniMeni(platform::Engine& engine)
{
    if (engine.screens().has(ImenaEkrana::GlavniMeni))
        return;
    engine.screens().add(ImenaEkrana::GlavniMeni, {.layout = ImenaEkrana::GlavniMeni, .build = {}, .controller = [] { return std::make_unique<PrivremeniMeni>(); }});
}

}  // namespace SingleEkrani
