// Screen and component registration of the app shell.
#include "shell/ShellEkrani.h"

#include "core/ImenaEkrana.h"
#include "localization/IzborJezika.h"
#include "localization/Tast.h"
#include "localization/Tastatura.h"
#include "platform/Engine.h"
#include "shell/AvatariHolder.h"
#include "shell/Logovanje.h"
#include "shell/Logovanje_Avatar.h"
#include "shell/Logovanje_Kreiraj.h"
#include "shell/Main_Menu.h"
#include "shell/ObavijestUpdate.h"
#include "shell/OcjenaPrefs.h"
#include "shell/PorukaDijalog.h"
#include "shell/Statistika.h"
#include "single/SingleEkrani.h"
#include "sound/Zvuk.h"

namespace ShellEkrani {

// Has to run before the menu is loaded, because its layout refers to these kinds and the screen is
// found by name.
void RegistrujGlavniMeni(platform::Engine& engine)
{
    // The menu's tutorial panels use single-player kinds, so these are added here too.
    SingleEkrani::RegistrujKomponente(engine);
    platform::ComponentTypes& t = engine.componentTypes();
    // The string is the name a layout must use for the kind; here it equals the class name.
    t.add<Zvuk>("Zvuk");
    t.add<AvatariHolder>("AvatariHolder");
    t.add<PorukaDijalog>("PorukaDijalog");
    t.add<OcjenaPrefs>("OcjenaPrefs");
    t.add<IzborJezika>("IzborJezika");
    t.add<Tast>("Tast");
    t.add<Tastatura>("Tastatura");
    t.add<Logovanje>("Logovanje");
    t.add<Logovanje_Kreiraj>("Logovanje_Kreiraj");
    t.add<Logovanje_Avatar>("Logovanje_Avatar");
    t.add<Statistika>("Statistika");
    t.add<ObavijestUpdate>("ObavijestUpdate");
    // One constant names both the screen and its layout. `build` stays empty, and the controller
    // function makes a new Main_Menu on each call.
    engine.screens().add(ImenaEkrana::GlavniMeni,
        {.layout = ImenaEkrana::GlavniMeni, .build = {}, .controller = [] { return std::make_unique<Main_Menu>(); }});
}

}  // namespace ShellEkrani
