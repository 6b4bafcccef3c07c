#pragma once
// The browser build's side of the page's test hooks: the web entry point hands its engine over once, and
// the page asks through the exported function tessarion_probe (tests/web/page/page-probe.js).

namespace platform {
class Engine;
}

namespace app {

void exposePageProbe(platform::Engine& engine);

}  // namespace app
