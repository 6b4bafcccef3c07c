#pragma once
// The SDL side of the engine: the video subsystem, a window or an offscreen picture, the painter that draws
// into it, the window's events turned into the input queue, presenting a frame and reading it back.
// Engine-internal; the engine's frame loop knows only this class, so another platform replaces this pair.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Geometry.h"
#include "base/Result.h"

namespace platform {

class Fonts;
class Input;
class Resources;
class SdlPainter;

class SdlBackend {
public:
    enum class Target { Window,
        Offscreen };
    // What the platform asked of the application since the last poll, beyond input.
    struct Events {
        bool quit = false;
        bool pause = false;   // minimised, or sent to the background
        bool resume = false;  // restored, or back in the foreground
    };

    // Starts SDL's video and makes the target of `width` x `height` pixels (a window may get another size
    // from the desktop: see width() and height()). Fails with one line (no display, no renderer).
    static base::Result<std::unique_ptr<SdlBackend>> create(Target target, int width, int height,
        const std::string& title, WindowRenderer renderer, const Resources& resources, Fonts& fonts);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The drawing target's size in pixels now.
    int width() const { return width_; }
    int height() const { return height_; }
    SdlPainter& painter() { return *painter_; }
    // What draws the window: SDL's renderer by its name ("opengl", "software", ...), or "painter"; offscreen:
    // "offscreen".
    std::string rendererName() const;

    // Moves every pending window event into `input` (pointer positions mapped by `toCanvas`) and reports
    // the rest. The target's size follows the window's.
    Events pollEvents(Input& input, const std::function<Vec2(Vec2)>& toCanvas);
    // Shows the frame the painter drew (offscreen: nothing to show); with our painter in a window, only the
    // rectangles it painted.
    void present();
    // The target's pixels as RGBA rows, top to bottom, into `rgba` (width() * height() * 4 bytes).
    base::Status readPixels(std::uint8_t* rgba);
    // Writes RGBA pixels as a PNG file.
    static base::Status savePng(int width, int height, const std::uint8_t* rgba, const std::filesystem::path& file);
    // Whether the screen may dim and sleep while the game runs.
    void allowScreenSaver(bool allow);

private:
    SdlBackend(const Resources& resources, Fonts& fonts) : resources_(resources),
                                                           fonts_(fonts) {}
    // Our painter on the window's pixels (again after a resize, which replaces them).
    base::Status paintWindowSurface();

    const Resources& resources_;
    Fonts& fonts_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* windowSurface_ = nullptr;  // painter in a window: the window's pixels (the window owns them)
    SDL_Surface* surface_ = nullptr;        // what the painter draws into when it is not the window's pixels
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
    bool videoStarted_ = false;
    bool showAll_ = false;  // the desktop lost the window's picture (uncovered): show it whole
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
