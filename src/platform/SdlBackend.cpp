// The SDL window or offscreen picture, its events and its frames.
#include "platform/SdlBackend.h"

#include "platform/WindowHost.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/SdlPainter.h"

namespace platform {

using base::Error;
using base::Result;
using base::Status;

namespace {

// A desktop to open a window on: SDL would otherwise try a console video driver, or fail less clearly.
bool haveDesktop()
{
#ifdef __EMSCRIPTEN__
    return true;  // in the browser the page is the desktop
#endif
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Whether the machine shows a graphics device at all (a render node, or the proprietary driver's device).
// Without one every OpenGL is a software rasterizer, and asking it costs tens of megabytes for good.
bool graphicsDevicePresent()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}

// Whether SDL's renderer runs on a graphics card: an OpenGL renderer may be a software rasterizer (a
// virtual machine, a remote desktop, Xvfb), which costs far more processor time than our painter.
bool accelerated(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return true;
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (std::strstr(name, software)) return false;
    return true;
}

}  // namespace

Result<std::unique_ptr<SdlBackend>> SdlBackend::create(Target target, int width, int height, const std::string& title,
    WindowRenderer renderer, const Resources& resources, Fonts& fonts)
{
    std::unique_ptr<SdlBackend> b(new SdlBackend(resources, fonts));
    b->width_ = width;
    b->height_ = height;
    if (target == Target::Window && !haveDesktop()) return Error{"no display found; use --headless"};
    if (target == Target::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The game takes no typed text (its keyboard is on the screen; of the real one only Escape and Back
    // count), so the X input method SDL opens needs no compose table: parsing the locale's (thousands of
    // lines) took 5 ms, a third of the display's start. A table the user named is left alone.
    const bool ownComposeFile = target == Target::Window && !std::getenv("XCOMPOSEFILE");
    if (ownComposeFile) ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (ownComposeFile) ::unsetenv("XCOMPOSEFILE");
    if (started != 0) {
        if (target == Target::Window) return Error{"no display found; use --headless"};
        return Error{std::string("cannot start offscreen video: ") + SDL_GetError()};
    }
    b->videoStarted_ = true;
    if (target == Target::Offscreen) {
        b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (!b->surface_) return Error{std::string("cannot allocate the offscreen picture: ") + SDL_GetError()};
        b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
        if (!b->renderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
        b->painter_ = std::make_unique<SdlPainter>(b->renderer_, b->surface_, resources, fonts);
        return b;
    }
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_HIDDEN);
    if (!b->window_) return Error{std::string("no display found; use --headless (") + SDL_GetError() + ")"};
    // An SDL_RENDER_DRIVER the user set is a choice of SDL's renderer.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer == WindowRenderer::Automatic && driver && *driver) renderer = WindowRenderer::Sdl;
    // Asked on a small hidden window of its own: a software rasterizer's buffers grow with the window, and
    // they would stay in the peak memory of a game that then never uses them.
    if (renderer == WindowRenderer::Automatic && !graphicsDevicePresent()) renderer = WindowRenderer::Painter;
    if (renderer == WindowRenderer::Automatic) {
        SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16, SDL_WINDOW_HIDDEN);
        SDL_Renderer* sdl = probe ? SDL_CreateRenderer(probe, -1, 0) : nullptr;
        renderer = sdl && accelerated(sdl) ? WindowRenderer::Sdl : WindowRenderer::Painter;
        if (sdl) SDL_DestroyRenderer(sdl);
        if (probe) SDL_DestroyWindow(probe);
    }
    if (renderer == WindowRenderer::Sdl) {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, 0);
        if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
        if (!b->renderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    }
    if (renderer == WindowRenderer::Painter) {
        TRY(b->paintWindowSurface());
    } else {
        SDL_GetRendererOutputSize(b->renderer_, &b->width_, &b->height_);
        b->painter_ = std::make_unique<SdlPainter>(b->renderer_, nullptr, resources, fonts);
    }
    SDL_ShowWindow(b->window_);
    WindowHost::attach(b->window_);
    return b;
}

Status SdlBackend::paintWindowSurface()
{
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(std::exchange(renderer_, nullptr));
    if (surface_) SDL_FreeSurface(std::exchange(surface_, nullptr));
    // The window's own pixels, shown by the desktop directly (X11 shared memory), not through a texture of
    // SDL's renderer: that would bring back the software rasterizer this path avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    windowSurface_ = SDL_GetWindowSurface(window_);
    if (!windowSurface_) return Error{std::string("cannot draw into the window: ") + SDL_GetError()};
    width_ = windowSurface_->w;
    height_ = windowSurface_->h;
    // The painter writes 32-bit RGB; a window of another format gets a copy of each frame converted.
    SDL_Surface* target = windowSurface_;
    if (windowSurface_->format->format != SDL_PIXELFORMAT_RGB888) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
        if (!surface_) return Error{std::string("cannot allocate the window's picture: ") + SDL_GetError()};
        target = surface_;
    }
    renderer_ = SDL_CreateSoftwareRenderer(target);
    if (!renderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    painter_ = std::make_unique<SdlPainter>(renderer_, target, resources_, fonts_);
    return {};
}

SdlBackend::~SdlBackend()
{
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlBackend::rendererName() const
{
    if (!window_) return "offscreen";
    if (windowSurface_) return "painter";
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

SdlBackend::Events SdlBackend::pollEvents(Input& input, const std::function<Vec2(Vec2)>& toCanvas)
{
    Events events;
    auto at = [&](int x, int y) { return toCanvas({static_cast<float>(x), static_cast<float>(y)}); };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: events.quit = true; break;
            case SDL_MOUSEMOTION: input.queuePointerMove(at(ev.motion.x, ev.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT) input.queuePointerDown(at(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT) input.queuePointerUp(at(ev.button.x, ev.button.y));
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) input.queueBack();
                break;
            case SDL_APP_WILLENTERBACKGROUND: events.pause = true; break;
            case SDL_APP_DIDENTERFOREGROUND: events.resume = true; break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_LEAVE:
                        if (!input.pointerHeld()) input.queuePointerGone();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: showAll_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: events.pause = true; break;
                    case SDL_WINDOWEVENT_RESTORED: events.resume = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (windowSurface_) {
                            // The window's pixels were replaced: a new target (and empty caches).
                            if (Status s = paintWindowSurface(); !s) events.quit = true;
                        } else {
                            SDL_GetRendererOutputSize(renderer_, &width_, &height_);
                        }
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    if (WindowHost::takeBack()) input.queueBack();
    return events;
}

void SdlBackend::present()
{
    if (!window_) {
        // Offscreen nothing is shown: the painted rectangles would only pile up frame after frame.
        painter_->takePainted();
        return;
    }
    if (!windowSurface_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Only what the painter changed goes to the desktop; nothing at all when the frame looked the same.
    std::vector<SDL_Rect> painted = painter_->takePainted();
    if (showAll_) painted.assign(1, SDL_Rect{0, 0, width_, height_});
    showAll_ = false;
    if (painted.empty()) return;
    if (surface_)
        for (SDL_Rect r : painted) SDL_BlitSurface(surface_, &r, windowSurface_, &r);
    SDL_UpdateWindowSurfaceRects(window_, painted.data(), static_cast<int>(painted.size()));
}

Status SdlBackend::readPixels(std::uint8_t* rgba)
{
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba, width_ * 4) != 0)
        return Error{std::string("cannot read the frame: ") + SDL_GetError()};
    return {};
}

Status SdlBackend::savePng(int width, int height, const std::uint8_t* rgba, const std::filesystem::path& file)
{
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    if (!shot) return Error{std::string("cannot wrap the screenshot: ") + SDL_GetError()};
    Status result;
    if (IMG_SavePNG(shot, file.c_str()) != 0) result = Error{"cannot write " + file.string() + ": " + IMG_GetError()};
    SDL_FreeSurface(shot);
    return result;
}

void SdlBackend::allowScreenSaver(bool allow)
{
    if (allow) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

}  // namespace platform
