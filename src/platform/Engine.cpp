// The frame loop, screen loads, pointer delivery and the SDL display (window or offscreen).
#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "platform/Graphic.h"
#include "platform/HttpClient.h"
#include "platform/LayoutBinder.h"
#include "platform/LayoutLoader.h"
#include "platform/PointerHandler.h"
#include "platform/SdlPainter.h"

namespace platform {

struct Engine::Display {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the offscreen target
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    bool videoStarted = false;

    ~Display()
    {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

struct Engine::PointerState {
    std::vector<Element*> over;  // the hit element, then its ancestors
    Element* pressed = nullptr;  // where the current press went down
};

Engine::Dispatch::~Dispatch()
{
    if (--engine.dispatchDepth_ == 0) engine.flushDestroyed();
}

Engine::Engine(EngineOptions options, Resources resources)
    : options_(std::move(options)),
      resources_(std::move(resources)),
      fonts_(std::make_unique<Fonts>(resources_)),
      pointer_(std::make_unique<PointerState>()),
      screenRoot_(std::make_unique<Element>(*this, "", nullptr)),
      survivors_(std::make_unique<Element>(*this, "", nullptr)),
      width_(options_.width),
      height_(options_.height)
{
    screenRoot_->setSize({kCanvasWidth, kCanvasHeight});
    survivors_->setSize({kCanvasWidth, kCanvasHeight});
}

Engine::~Engine()
{
    // Components get their onDisable/onDestroy while the engine is still whole.
    {
        Dispatch guard(*this);
        for (Element* root : {screenRoot_.get(), survivors_.get()}) {
            root->markDestroyed();
            root->refreshActivation();
            root->notifyDestroy();
        }
    }
    screenRoot_.reset();
    survivors_.reset();
    display_.reset();
    fonts_.reset();
}

Result<std::unique_ptr<Engine>> Engine::create(EngineOptions options)
{
    if (options.width <= 0 || options.height <= 0) return Error{"screen size must be positive"};
    if (options.assets.empty()) {
        auto located = Resources::locate({}, {});
        if (!located) return Error{located.error()};
        options.assets = *located;
    }
    Resources resources(options.assets);
    std::unique_ptr<Engine> engine(new Engine(std::move(options), std::move(resources)));
    if (Status s = engine->startDisplay(); !s) return Error{s.error()};
    return engine;
}

Status Engine::startDisplay()
{
    if (options_.display == DisplayMode::None) return {};
    auto d = std::make_unique<Display>();
    if (options_.display == DisplayMode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (options_.display == DisplayMode::Window) return Error{"no display found; use --headless"};
        return Error{std::string("cannot start offscreen video: ") + SDL_GetError()};
    }
    d->videoStarted = true;
    if (options_.display == DisplayMode::Window) {
        d->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
            height_, SDL_WINDOW_SHOWN);
        if (!d->window) return Error{std::string("no display found; use --headless (") + SDL_GetError() + ")"};
        // The GPU where there is one (SDL_RENDER_DRIVER picks another); the software renderer otherwise, the
        // same one --headless draws with.
        d->renderer = SDL_CreateRenderer(d->window, -1, 0);
        if (!d->renderer) d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
        if (d->renderer) SDL_GetRendererOutputSize(d->renderer, &width_, &height_);
    } else {
        d->surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
        if (!d->surface) return Error{std::string("cannot allocate the offscreen picture: ") + SDL_GetError()};
        d->renderer = SDL_CreateSoftwareRenderer(d->surface);
    }
    if (!d->renderer) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    d->painter = std::make_unique<SdlPainter>(d->renderer, d->surface, resources_, *fonts_);
    display_ = std::move(d);
    return {};
}

// ---- finding ----

Element* Engine::find(std::string_view name)
{
    if (Element* e = screenRoot_->find(name)) return e;
    return survivors_->find(name);
}

std::vector<Element*> Engine::findAllByTag(std::string_view tag)
{
    std::vector<Element*> out = screenRoot_->findAllByTag(tag);
    std::vector<Element*> kept = survivors_->findAllByTag(tag);
    out.insert(out.end(), kept.begin(), kept.end());
    std::erase_if(out, [&](Element* e) { return e == screenRoot_.get() || e == survivors_.get(); });
    return out;
}

// ---- destroying ----

void Engine::requestDestroy(Element& element)
{
    destroyQueue_.push_back(&element);
    // The caller holds a Dispatch; its end flushes.
}

void Engine::flushDestroyed()
{
    while (!destroyQueue_.empty()) {
        std::vector<Element*> batch;
        batch.swap(destroyQueue_);
        // Drop the pointer's references to anything leaving.
        std::erase_if(pointer_->over, [](Element* e) { return e->destroyed(); });
        if (pointer_->pressed && pointer_->pressed->destroyed()) pointer_->pressed = nullptr;
        // An element whose ancestor is also in the batch goes with that ancestor.
        auto hasQueuedAncestor = [&](Element* e) {
            for (Element* p = e->parent(); p; p = p->parent())
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) return true;
            return false;
        };
        std::vector<Element*> tops;
        for (Element* e : batch)
            if (std::find(tops.begin(), tops.end(), e) == tops.end() && !hasQueuedAncestor(e)) tops.push_back(e);
        ++dispatchDepth_;
        for (Element* e : tops) e->notifyDestroy();
        --dispatchDepth_;
        for (Element* e : tops) e->detach();
    }
}

// ---- screens ----

void Engine::loadScreen(std::string name) { pendingScreen_ = std::move(name); }

Status Engine::loadScreenNow(std::string_view name)
{
    assert(dispatchDepth_ == 0 && "loadScreenNow runs between frames; use loadScreen from game code");
    const ScreenDefinition* def = screens_.find(name);
    if (!def) return Error{"unknown screen \"" + std::string(name) + "\""};
    auto fresh = std::make_unique<Element>(*this, std::string(name), nullptr);
    fresh->setSize({kCanvasWidth, kCanvasHeight});
    if (!def->layout.empty())
        if (Status s = buildLayout(*this, *fresh, def->layout); !s) return s;
    if (def->build) def->build(*fresh);
    fitToScreen(*fresh);
    if (def->controller) {
        std::unique_ptr<Controller> controller = def->controller();
        LayoutBinder binder(*fresh, std::string(name));
        controller->bind(binder);
        if (binder.failed()) return Error{binder.message()};
        fresh->attach(std::move(controller));
    }
    std::unique_ptr<Element> old = std::move(screenRoot_);
    {
        Dispatch guard(*this);
        old->markDestroyed();
        old->refreshActivation();
        old->notifyDestroy();
        std::erase_if(pointer_->over, [](Element* e) { return e->destroyed(); });
        if (pointer_->pressed && pointer_->pressed->destroyed()) pointer_->pressed = nullptr;
        screenRoot_ = std::move(fresh);
        screenName_ = std::string(name);
        screenRoot_->refreshActivation();
    }
    old.reset();
    return {};
}

void Engine::applyPendingLoad()
{
    if (pendingScreen_.empty()) return;
    const std::string name = std::exchange(pendingScreen_, {});
    if (Status s = loadScreenNow(name); !s) {
        fatalError_ = s.error();
        quitting_ = true;
    }
}

// ---- the frame ----

void Engine::collectActive(std::vector<Component*>& out)
{
    out.clear();
    auto walk = [&](auto& self, Element& e) -> void {
        if (!e.active_ || e.destroyed_) return;
        for (auto& c : e.components_)
            if (c->active_) out.push_back(c.get());
        for (auto& child : e.children_) self(self, *child);
    };
    walk(walk, *screenRoot_);
    walk(walk, *survivors_);
}

void Engine::step()
{
    double dt = 1.0 / time_.targetFrameRate();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (options_.frameMode == FrameMode::RealTime) {
        if (lastTicks_ != 0) dt = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
        lastTicks_ = now;
    }
    pollPlatformEvents();
    if (paused_) {
        HttpClient::pollAll();  // a save sent just before the pause still goes out
        time_.advanceRealTime(dt);
        if (options_.frameMode == FrameMode::RealTime) SDL_Delay(50);
        return;
    }
    runFrame(dt);
    if (options_.frameMode == FrameMode::RealTime) {
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
        const double left = 1.0 / time_.targetFrameRate() - spent;
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
}

void Engine::runFrame(double realSeconds)
{
    time_.beginFrame(realSeconds);
    input_.beginFrame();
    fitToScreen(*screenRoot_);
    fitToScreen(*survivors_);
    {
        Dispatch guard(*this);
        deliverPointer();
    }
    auto phase = [this](auto call) {
        Dispatch guard(*this);
        collectActive(scratch_);
        // A copy: a component's call may start a nested collection through the engine.
        const std::vector<Component*> list = scratch_;
        for (Component* c : list)
            if (c->active_) call(*c);
    };
    phase([](Component& c) { c.runUpdate(); });
    phase([](Component& c) { c.runTimers(); });
    // Backend requests advance every frame, also those whose routine is gone (their answer is dropped).
    HttpClient::pollAll();
    phase([](Component& c) { c.runRoutines(); });
    phase([](Component& c) {
        if (c.started_) c.lateUpdate();
    });
    draw();
    applyPendingLoad();
}

int Engine::run(std::int64_t maxFrames)
{
    std::int64_t frames = 0;
    while (!quitting_) {
        step();
        if (maxFrames > 0 && ++frames >= maxFrames) break;
    }
    return fatalError_.empty() ? 0 : 1;
}

void Engine::pause()
{
    if (paused_) return;
    paused_ = true;
    Dispatch guard(*this);
    collectActive(scratch_);
    const std::vector<Component*> list = scratch_;
    for (Component* c : list)
        if (c->active_) c->onPause();
}

void Engine::resume()
{
    if (!paused_) return;
    paused_ = false;
    lastTicks_ = 0;
    Dispatch guard(*this);
    collectActive(scratch_);
    const std::vector<Component*> list = scratch_;
    for (Component* c : list)
        if (c->active_) c->onResume();
}

void Engine::setNeverSleep(bool neverSleep)
{
    neverSleep_ = neverSleep;
    if (!display_) return;
    if (neverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

// ---- coordinates ----

float Engine::canvasScale() const
{
    return static_cast<float>(height_) / kCanvasHeight;
}

Vec2 Engine::visibleCanvas() const
{
    return {static_cast<float>(width_) / canvasScale(), kCanvasHeight};
}

void Engine::fitToScreen(Element& root)
{
    const Vec2 visible = visibleCanvas();
    root.setSize(visible);
    root.fitChildren(visible - Vec2{kCanvasWidth, kCanvasHeight});
}

Vec2 Engine::screenToCanvas(Vec2 p) const
{
    const float s = canvasScale();
    return {(p.x - static_cast<float>(width_) * 0.5f) / s, (static_cast<float>(height_) * 0.5f - p.y) / s};
}

Vec2 Engine::canvasToScreen(Vec2 c) const
{
    const float s = canvasScale();
    return {static_cast<float>(width_) * 0.5f + c.x * s, static_cast<float>(height_) * 0.5f - c.y * s};
}

// ---- pointer ----

Element* Engine::hitTest(Vec2 point)
{
    Element* hit = nullptr;
    // Draw order: the last element drawn under the point is on top.
    auto walk = [&](auto& self, Element& e, const Affine& parentWorld) -> void {
        if (!e.active_ || e.destroyed_) return;
        const Affine world = parentWorld * e.localTransform();
        if (e.catchesPointer_ && e.localRect().contains(world.inverse().apply(point))) hit = &e;
        for (auto& c : e.children_) self(self, *c, world);
    };
    for (Element* root : {screenRoot_.get(), survivors_.get()})
        for (auto& c : root->children_) walk(walk, *c, root->localTransform());
    return hit;
}

namespace {

template <class Call>
void toHandlers(Element& e, Call call)
{
    const auto& list = e.components();
    for (size_t i = 0; i < list.size(); ++i)
        if (auto* h = dynamic_cast<PointerHandler*>(list[i].get()); h && h->isActive()) call(*h);
}

PointerHandler* clickHandler(Element& e)
{
    for (const auto& c : e.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActive() && h->takesClicks()) return h;
    return nullptr;
}

}  // namespace

void Engine::deliverPointer()
{
    PointerState& p = *pointer_;
    std::vector<Element*> over;
    if (input_.pointerPresent())
        for (Element* e = hitTest(input_.pointerPosition()); e && !isLiveRoot(e); e = e->parent()) over.push_back(e);
    const std::vector<Element*> before = p.over;
    p.over = over;
    auto contains = [](const std::vector<Element*>& v, Element* e) { return std::find(v.begin(), v.end(), e) != v.end(); };
    // Leaves first (innermost first), so moving between two tiles reads "left A" before "entered B".
    for (Element* e : before)
        if (!contains(over, e) && !e->destroyed()) toHandlers(*e, [](PointerHandler& h) { h.onPointerLeave(); });
    for (auto it = over.rbegin(); it != over.rend(); ++it)
        if (!contains(before, *it) && !(*it)->destroyed()) toHandlers(**it, [](PointerHandler& h) { h.onPointerEnter(); });

    if (input_.pointerPressed()) {
        p.pressed = nullptr;
        for (Element* e : over) {
            if (e->destroyed()) continue;
            if (PointerHandler* h = clickHandler(*e)) {
                p.pressed = e;
                h->onPointerDown();
                break;
            }
        }
    }
    if (input_.pointerReleased() && p.pressed) {
        Element* target = std::exchange(p.pressed, nullptr);
        if (!target->destroyed())
            if (PointerHandler* h = clickHandler(*target)) {
                h->onPointerUp();
                if (contains(over, target) && !target->destroyed() && h->isActive() && h->takesClicks()) h->onClick();
            }
    }
}

// ---- platform events and drawing ----

void Engine::pollPlatformEvents()
{
    if (!display_) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: quitting_ = true; break;
            case SDL_MOUSEMOTION:
                input_.queuePointerMove(screenToCanvas({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)}));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    input_.queuePointerDown(screenToCanvas({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    input_.queuePointerUp(screenToCanvas({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}));
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) input_.queueBack();
                break;
            case SDL_APP_WILLENTERBACKGROUND: pause(); break;
            case SDL_APP_DIDENTERFOREGROUND: resume(); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_LEAVE:
                        if (!input_.pointerHeld()) input_.queuePointerGone();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: pause(); break;
                    case SDL_WINDOWEVENT_RESTORED: resume(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (display_->renderer) SDL_GetRendererOutputSize(display_->renderer, &width_, &height_);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void Engine::paintScene()
{
    fitToScreen(*screenRoot_);
    fitToScreen(*survivors_);
    SdlPainter& painter = *display_->painter;
    painter.beginFrame(width_, height_, canvasScale(), time_.frameCount());
    auto walk = [&](auto& self, const Element& e, const Affine& parentWorld, float parentAlpha) -> void {
        if (!e.active_ || e.destroyed_) return;
        const Affine world = parentWorld * e.localTransform();
        const float alpha = parentAlpha * e.alpha_;
        if (alpha <= 0) return;
        for (const auto& c : e.components_)
            if (c->active_)
                if (const auto* g = dynamic_cast<const Graphic*>(c.get())) g->draw(painter, world, alpha);
        for (const auto& child : e.children_) self(self, *child, world, alpha);
    };
    walk(walk, *screenRoot_, Affine{}, 1.0f);
    walk(walk, *survivors_, Affine{}, 1.0f);
}

void Engine::draw()
{
    if (!display_) return;
    paintScene();
    display_->painter->endFrame();
    if (display_->window) SDL_RenderPresent(display_->renderer);
}

Result<Engine::Image> Engine::capture()
{
    if (!display_) return Error{"no picture to take: the engine draws nothing in this mode"};
    // Draw the current state again without presenting, so the read-back is what the last frame showed.
    paintScene();
    Image image{width_, height_, std::vector<std::uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
    if (SDL_RenderReadPixels(display_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(), width_ * 4) != 0)
        return Error{std::string("cannot read the frame: ") + SDL_GetError()};
    return image;
}

Status Engine::saveScreenshot(const std::filesystem::path& file)
{
    auto image = capture();
    if (!image) return Error{image.error()};
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height, 32,
        image->width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) return Error{std::string("cannot wrap the screenshot: ") + SDL_GetError()};
    Status result;
    if (IMG_SavePNG(shot, file.c_str()) != 0) result = Error{"cannot write " + file.string() + ": " + IMG_GetError()};
    SDL_FreeSurface(shot);
    return result;
}

}  // namespace platform
