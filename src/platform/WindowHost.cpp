// On the desktop SDL's own window events carry minimising, restoring and the back key.
#include "platform/WindowHost.h"

namespace platform {

void WindowHost::attach(SDL_Window*) {}

void WindowHost::onVisibility(std::function<void(bool)>) {}

bool WindowHost::takeBack() { return false; }

}  // namespace platform
