// The page around the game's canvas: the canvas fills the browser's window at the device pixel ratio (the
// engine's canvas rule then fits the layouts, as on a tall phone), a hidden tab pauses the game, the
// browser's back button is the back key, and the sound starts on the first tap, as browsers require.
#include "platform/WindowHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

// SDL draws into the page's element with this id (emscripten's default canvas).
constexpr const char* kCanvas = "#canvas";

SDL_Window* hostWindow = nullptr;
std::function<void(bool)> visibilityChanged;

// The back button leaves the page only after the game has had its say: one history entry of its own is
// kept on top, put back after each press, which is counted for takeBack().
// clang-format off
EM_JS(void, tessarionListenForBack, (), {
    if (Module.tessarionBack) return;
    Module.tessarionBack = {presses: 0};
    history.pushState({tessarion: true}, "");
    window.addEventListener("popstate", function () {
        Module.tessarionBack.presses++;
        history.pushState({tessarion: true}, "");
    });
});
// clang-format on

// clang-format off
EM_JS(int, tessarionTakeBackPresses, (), {
    if (!Module.tessarionBack) return 0;
    var presses = Module.tessarionBack.presses;
    Module.tessarionBack.presses = 0;
    return presses;
});
// clang-format on

// SDL's Web Audio context starts suspended until the user interacts with the page; every gesture until it
// runs tries to resume it (the context may also be made only after the first tap).
// clang-format off
EM_JS(void, tessarionResumeSoundOnGestures, (), {
    var kinds = ["pointerdown", "touchend", "keydown"];
    var resume = function () {
        var context = Module.SDL2 && Module.SDL2.audioContext;
        if (!context) return;
        if (context.state == "suspended") context.resume();
        if (context.state == "running") kinds.forEach(function (kind) { document.removeEventListener(kind, resume, true); });
    };
    kinds.forEach(function (kind) { document.addEventListener(kind, resume, true); });
});
// clang-format on

// clang-format off
EM_JS(double, tessarionPageWidth, (), { return window.innerWidth; });
// clang-format on
// clang-format off
EM_JS(double, tessarionPageHeight, (), { return window.innerHeight; });
// clang-format on

// The canvas covers the page in CSS pixels and holds device pixels: the window (and so the drawing) is the
// page's size times the pixel ratio, and SDL maps the pointer's CSS position onto it.
void fitToPage()
{
    if (!hostWindow) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const double cssWidth = tessarionPageWidth();
    const double cssHeight = tessarionPageHeight();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    SDL_SetWindowSize(hostWindow, width, height);
    emscripten_set_element_css_size(kCanvas, cssWidth, cssHeight);
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*)
{
    fitToPage();
    return EM_FALSE;
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    if (visibilityChanged) visibilityChanged(!event->hidden);
    return EM_FALSE;
}

}  // namespace

void WindowHost::attach(SDL_Window* window)
{
    hostWindow = window;
    fitToPage();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    tessarionListenForBack();
    tessarionResumeSoundOnGestures();
}

void WindowHost::onVisibility(std::function<void(bool)> changed) { visibilityChanged = std::move(changed); }

bool WindowHost::takeBack() { return tessarionTakeBackPresses() > 0; }

}  // namespace platform
