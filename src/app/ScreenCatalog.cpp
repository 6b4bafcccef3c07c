// The screen catalogue: one add() per screen; the game's screens join here as they land.
#include "app/ScreenCatalog.h"

#include <memory>

#include "app/Welcome.h"

namespace app {

void registerScreens(platform::Engine& engine, [[maybe_unused]] const Flags& flags) {
  platform::Screens& screens = engine.screens();
  screens.add("Welcome", {.layout = "Welcome", .build = nullptr, .controller = [] { return std::make_unique<Welcome>(); }});
  screens.setFirst("Welcome");
}

}  // namespace app
