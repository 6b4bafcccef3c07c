#pragma once
// Smooth (bilinear) resizing of ARGB8888 pixels: a whole picture, or only the window of the resized picture
// that shows on the screen, so a picture far larger than the screen costs no more than the screen.
// Engine-internal.

#include <SDL.h>

namespace platform {

// Writes into `into` (window.w x window.h pixels, ARGB8888) the `window` of `source` (ARGB8888) resized to
// fullWidth x fullHeight: pixel for pixel what that part of the whole resized picture holds, without making
// the whole. The window lies within the full size. False when a size is not positive or the window does not
// fit.
bool smoothResize(const SDL_Surface& source, int fullWidth, int fullHeight, SDL_Rect window, SDL_Surface& into);

}  // namespace platform
