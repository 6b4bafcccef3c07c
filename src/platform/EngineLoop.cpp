// The program's frame loop (Engine::runFrames): a loop on the desktop, the browser's animation frames in
// the browser, around the one Engine::step both share.
#include <utility>

#include "platform/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
namespace {

// What the browser's frames run; lives as long as the page, like main's locals.
struct BrowserLoop {
    Engine* engine = nullptr;
    std::function<bool()> afterStep;
    std::function<int()> finish;
};

void browserFrame(void* argument)
{
    auto& loop = *static_cast<BrowserLoop*>(argument);
    loop.engine->step();
    if (loop.afterStep()) return;
    emscripten_cancel_main_loop();
    const int status = loop.finish();
    emscripten_force_exit(status);
}

}  // namespace
#endif

int Engine::runFrames(std::function<bool()> afterStep, std::function<int()> finish)
{
#ifdef __EMSCRIPTEN__
    static BrowserLoop loop;
    loop = {this, std::move(afterStep), std::move(finish)};
    // 0 frames per second: one frame per animation frame of the browser. Never returns (the browser's
    // event loop goes on instead), so main's stack stays as it is.
    emscripten_set_main_loop_arg(browserFrame, &loop, 0, 1);
    return 0;
#else
    do step();
    while (afterStep());
    return finish();
#endif
}

}  // namespace platform
