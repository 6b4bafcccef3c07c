// Desktop sharing goes to SDL's clipboard.
#include "platform/SystemShare.h"

#include <SDL.h>

namespace platform {

ShareResult SystemShare::put(const std::string& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) return ShareResult::Unavailable;
    return ShareResult::CopiedToClipboard;
}

}  // namespace platform
