#pragma once
// What the surroundings of the game's window add to its events. In the browser: the tab's visibility
// (hidden pauses, shown resumes), the browser's back button (the back key), the page's size at the device
// pixel ratio and starting the sound on the first tap. On the desktop SDL reports all there is itself.
// Engine-internal: SdlBackend and Engine call it.

#include <SDL.h>

#include <functional>

namespace platform {

class WindowHost {
public:
    // The window was made: the host fits it to its surroundings and starts listening.
    static void attach(SDL_Window* window);
    // Runs `changed(visible)` as soon as the surroundings hide or show the window (a browser tab), between
    // frames: no frame runs while a tab is hidden, so the pause cannot wait for the next one. Null stops it.
    static void onVisibility(std::function<void(bool visible)> changed);
    // The surroundings' back button was pressed since the last call.
    static bool takeBack();
};

}  // namespace platform
