// The SDL window or offscreen picture, its events and its frames.
#include "platform/SdlBackend.h"

#include <SDL_image.h>

#include <cstdlib>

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
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

Result<std::unique_ptr<SdlBackend>> SdlBackend::create(Target target, int width, int height, const std::string& title,
    const Resources& resources, Fonts& fonts)
{
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->width_ = width;
    b->height_ = height;
    if (target == Target::Window && !haveDesktop()) return Error{"no display found; use --headless"};
    if (target == Target::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (target == Target::Window) return Error{"no display found; use --headless"};
        return Error{std::string("cannot start offscreen video: ") + SDL_GetError()};
    }
    b->videoStarted_ = true;
    if (target == Target::Window) {
        b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_SHOWN);
        if (!b->window_) return Error{std::string("no display found; use --headless (") + SDL_GetError() + ")"};
        // The GPU where there is one (SDL_RENDER_DRIVER picks another); the software renderer otherwise, the
        // same one --headless draws with.
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, 0);
        if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
        if (b->renderer_) SDL_GetRendererOutputSize(b->renderer_, &b->width_, &b->height_);
    } else {
        b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (!b->surface_) return Error{std::string("cannot allocate the offscreen picture: ") + SDL_GetError()};
        b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    }
    if (!b->renderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    b->painter_ = std::make_unique<SdlPainter>(b->renderer_, b->surface_, resources, fonts);
    return b;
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
                    case SDL_WINDOWEVENT_MINIMIZED: events.pause = true; break;
                    case SDL_WINDOWEVENT_RESTORED: events.resume = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (renderer_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return events;
}

void SdlBackend::present()
{
    if (window_) SDL_RenderPresent(renderer_);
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
