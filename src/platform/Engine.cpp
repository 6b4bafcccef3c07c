// The frame loop, screen loads and pointer delivery; the display is the backend's (SdlBackend).
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/Clock.h"
#include "platform/Graphic.h"
#include "platform/HttpClient.h"
#include "platform/LayoutBinder.h"
#include "platform/LayoutLoader.h"
#include "platform/Picture.h"
#include "platform/PointerHandler.h"
#include "platform/SdlBackend.h"
#include "platform/SdlPainter.h"
#include "platform/WindowHost.h"
#include "base/Verify.h"

namespace platform {

using base::Error;
using base::Result;
using base::Status;

// Both members only borrow elements the trees own, so flushDestroyed and loadScreenNow strip
// destroyed ones before those elements go away.
struct Engine::PointerState {
    std::vector<Element*> over;  // the hit element, then its ancestors
    Element* pressed = nullptr;  // where the current press went down
};

// Guards nest: pause() called from a component's update opens a second one, whose end only lowers
// the depth from 2 to 1. The outermost guard alone flushes, so no element on the call stack is
// removed under running code.
Engine::Dispatch::~Dispatch()
{
    if (--engine.dispatchDepth_ == 0) engine.flushDestroyed();
}

// Only sets up state; the display comes later in startDisplay, which can report an error. Fonts is
// handed the member resources_, not the moved-from parameter, because it keeps a reference to it.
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
    if (backend_) WindowHost::onVisibility(nullptr);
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
    backend_.reset();
    fonts_.reset();
}

Result<std::unique_ptr<Engine>> Engine::create(EngineOptions options)
{
    if (options.width <= 0 || options.height <= 0) return Error{"screen size must be positive"};
    if (options.assets.empty()) options.assets = TRY(Resources::locate({}, {}));
    Resources resources(options.assets);
    // The constructor is private, which rules out make_unique. From here the unique_ptr owns the
    // engine, so a failed startDisplay also tears it down.
    std::unique_ptr<Engine> engine(new Engine(std::move(options), std::move(resources)));
    TRY(engine->startDisplay());
    return engine;
}

Status Engine::startDisplay()
{
    if (options_.display == DisplayMode::None) return {};
    const auto target =
        options_.display == DisplayMode::Window ? SdlBackend::Target::Window : SdlBackend::Target::Offscreen;
    backend_ = TRY(SdlBackend::create(target, width_, height_, options_.title, options_.renderer, resources_, *fonts_));
    if (target == SdlBackend::Target::Window) WindowHost::onVisibility([this](bool visible) { visible ? resume() : pause(); });
    width_ = backend_->width();
    height_ = backend_->height();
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
    // Nothing is filtered here: an element may be queued twice or together with its ancestor, and
    // flushDestroyed sorts that out.
    destroyQueue_.push_back(&element);
    // The caller holds a Dispatch; its end flushes.
}

void Engine::flushDestroyed()
{
    // onDestroy code may request further destroys. They land in the emptied destroyQueue_ and are
    // handled by another round, not by the batch being walked.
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
        // With B a child of A and a batch of B, A, A, only A is kept: B has a queued ancestor and
        // the second A is a duplicate.
        for (Element* e : batch)
            if (std::find(tops.begin(), tops.end(), e) == tops.end() && !hasQueuedAncestor(e)) tops.push_back(e);
        // Keeps the depth above zero, so a Dispatch that opens and closes inside notifyDestroy
        // does not start a nested flush.
        ++dispatchDepth_;
        // Every top is notified before the first one is detached, so callbacks still find the
        // whole batch in the tree.
        for (Element* e : tops) e->notifyDestroy();
        --dispatchDepth_;
        for (Element* e : tops) e->detach();
    }
}

// ---- screens ----

void Engine::loadScreen(std::string name) { pendingScreen_ = std::move(name); }

Status Engine::loadScreenNow(std::string_view name)
{
    const bool stoppedBefore = !fatalError_.empty();
    Status status;
    guarded([&] { status = switchScreen(name); });
    // A component of the new screen that failed while waking stopped the engine: the load failed too.
    if (status && !stoppedBefore && !fatalError_.empty()) return Error{fatalError_};
    return status;
}

Status Engine::switchScreen(std::string_view name)
{
    VERIFY(dispatchDepth_ == 0, "loadScreenNow runs between frames; use loadScreen from game code");
    const ScreenDefinition* def = screens_.find(name);
    if (!def) return Error{"unknown screen \"" + std::string(name) + "\""};
    auto fresh = std::make_unique<Element>(*this, std::string(name), nullptr);
    fresh->setSize({kCanvasWidth, kCanvasHeight});
    if (!def->layout.empty()) TRY(buildLayout(*this, *fresh, def->layout));
    if (def->build) def->build(*fresh);
    // Decoded on other threads while the screen binds, starts and lays out its first frame.
    if (backend_) backend_->painter().prefetch(shownPictures(*fresh));
    fitToScreen(*fresh);
    if (def->controller) {
        std::unique_ptr<Controller> controller = def->controller();
        LayoutBinder binder(*fresh, "screen \"" + std::string(name) + "\"");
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

std::vector<std::string> Engine::shownPictures(const Element& root)
{
    std::vector<std::string> names;
    auto walk = [&](auto& self, const Element& e) -> void {
        if (!e.active_) return;
        for (const auto& c : e.components_)
            if (const auto* p = dynamic_cast<const Picture*>(c.get()); p && c->enabled_ && !p->image().empty())
                names.push_back(p->image());
        for (const auto& child : e.children_) self(self, *child);
    };
    walk(walk, root);
    return names;
}

void Engine::applyPendingLoad()
{
    if (pendingScreen_.empty()) return;
    const std::string name = std::exchange(pendingScreen_, {});
    if (Status s = loadScreenNow(name); !s) stopWithError(s.error());
}

// ---- the frame ----

void Engine::collectActive(std::vector<Component*>& out)
{
    out.clear();
    auto walk = [&](auto& self, Element& e) -> void {
        // An inactive or destroyed element hides its whole subtree, whatever the state of its
        // children.
        if (!e.active_ || e.destroyed_) return;
        for (auto& c : e.components_)
            if (c->active_) out.push_back(c.get());
        for (auto& child : e.children_) self(self, *child);
    };
    walk(walk, *screenRoot_);
    // Survivors come last, so in each phase they run after the screen's components, matching their
    // place on top in drawing.
    walk(walk, *survivors_);
}

void Engine::step()
{
    pollEvents();
    frame();
    present();
}

void Engine::stopWithError(std::string message)
{
    if (fatalError_.empty()) fatalError_ = std::move(message);
    quitting_ = true;
}

void Engine::pollEvents()
{
    if (!backend_) return;
    const SdlBackend::Events events =
        backend_->pollEvents(input_, [this](Vec2 pixel) { return screenToCanvas(pixel); });
    width_ = backend_->width();
    height_ = backend_->height();
    if (events.quit) quitting_ = true;
    guarded([&] {
        if (events.pause) pause();
        if (events.resume) resume();
    });
}

void Engine::frame()
{
    if (quitting_) return;
    double dt = 1.0 / time_.targetFrameRate();
    if (options_.frameMode == FrameMode::RealTime) {
        const double start = Clock::secondsSinceStart();
        if (lastFrameStart_ >= 0) dt = (start - lastFrameStart_) * options_.clockRate;
        lastFrameStart_ = start;
    }
    if (paused_) {
        HttpClient::pollAll();  // a save sent just before the pause still goes out
        time_.advanceRealTime(dt);
        return;
    }
    guarded([&] { runFrame(dt); });
}

void Engine::present()
{
    if (backend_ && !paused_) backend_->present();
    // In the browser its animation frames pace the loop (EngineLoop.cpp): nothing may sleep there.
    if (options_.frameMode != FrameMode::RealTime || kBrowserPaced) return;
    // Paused: nothing to draw, so the loop only looks for the resume now and then.
    const double period = paused_ ? 0.05 : 1.0 / (time_.targetFrameRate() * options_.clockRate);
    const double now = Clock::secondsSinceStart();
    // Frames are due at fixed steps, so what each sleep oversleeps does not add up; a loop more than a frame
    // behind starts its steps afresh.
    frameDue_ += period;
    if (frameDue_ < now - period) frameDue_ = now;
    if (frameDue_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(frameDue_ - now));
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
    // Each phase collects anew, so a component activated in one phase takes part in the next. The
    // guard is declared first and therefore ends last: elements destroyed by a call stay in memory
    // until the list is no longer used.
    auto phase = [this](auto call) {
        Dispatch guard(*this);
        collectActive(scratch_);
        // A copy: a component's call may start a nested collection through the engine.
        const std::vector<Component*> list = scratch_;
        // Checked again right before the call, because an earlier component in the list may have
        // switched this one off.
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
    // Runs last, with no Dispatch open, as loadScreenNow demands. The frame just drawn still shows
    // the old screen; the new one gets its first update next frame.
    applyPendingLoad();
}

int Engine::run(std::int64_t maxFrames)
{
    std::int64_t frames = 0;
    while (!quitting_) {
        step();
        // Paused steps count too, and with maxFrames at 0 the counter is never touched.
        if (maxFrames > 0 && ++frames >= maxFrames) break;
    }
    return fatalError_.empty() ? 0 : 1;
}

void Engine::pause()
{
    if (paused_) return;
    // Set before the callbacks, so paused() is already true inside onPause; a repeated pause()
    // returns above without calling anyone twice.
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
    // Makes the next frame use the nominal step instead of measuring back across the pause.
    lastFrameStart_ = -1;
    Dispatch guard(*this);
    collectActive(scratch_);
    const std::vector<Component*> list = scratch_;
    for (Component* c : list)
        if (c->active_) c->onResume();
}

void Engine::endApplication()
{
    if (std::exchange(ended_, true)) return;
    quitting_ = true;
    Dispatch guard(*this);
    collectActive(scratch_);
    const std::vector<Component*> list = scratch_;
    guarded([&] {
        for (Component* c : list)
            if (c->active_) c->onQuit();
    });
}

void Engine::setNeverSleep(bool neverSleep)
{
    neverSleep_ = neverSleep;
    if (backend_) backend_->allowScreenSaver(!neverSleep);
}

std::string Engine::rendererName() const
{
    return backend_ ? backend_->rendererName() : "none";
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
    // The difference is zero on a 9:16 screen. At 1080 by 2400 pixels the scale is 2.5 and 432 by
    // 960 units are visible, so children are fitted to a change of -108 in width and 0 in height.
    root.fitChildren(visible - Vec2{kCanvasWidth, kCanvasHeight});
}

Vec2 Engine::screenToCanvas(Vec2 p) const
{
    const float s = canvasScale();
    // Moves the origin to the centre and flips y. On a 1080 by 1920 screen the scale is 2, so the
    // top right pixel position (1080, 0) becomes (270, 480); canvasToScreen undoes exactly this.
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
        // The point is taken back into the element's own space, so the plain rectangle test also
        // holds for rotated and scaled elements. Later matches overwrite earlier ones, so the walk
        // must not stop at the first.
        if (e.catchesPointer_ && e.localRect().contains(world.inverse().apply(point))) hit = &e;
        for (auto& c : e.children_) self(self, *c, world);
    };
    // Starts at the roots' children, so a root itself is never hit, and takes survivors second
    // because they are painted over the screen.
    for (Element* root : {screenRoot_.get(), survivors_.get()})
        for (auto& c : root->children_) walk(walk, *c, root->localTransform());
    return hit;
}

namespace {

template <class Call>
void toHandlers(Element& e, Call call)
{
    const auto& list = e.components();
    // Indexed, with the size read again each time, because a handler may attach a component to
    // this element and a growing vector would invalidate iterators.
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
    // Without a pointer the list stays empty, so everything entered earlier gets its leave below.
    if (input_.pointerPresent())
        for (Element* e = hitTest(input_.pointerPosition()); e && !isLiveRoot(e); e = e->parent()) over.push_back(e);
    // Handlers run against these local copies. Moving from A to B inside the same parent P
    // compares A, P with B, P: A is left, B is entered and P hears nothing.
    const std::vector<Element*> before = p.over;
    p.over = over;
    auto contains = [](const std::vector<Element*>& v, Element* e) { return std::find(v.begin(), v.end(), e) != v.end(); };
    // Leaves first (innermost first), so moving between two tiles reads "left A" before "entered B".
    for (Element* e : before)
        if (!contains(over, e) && !e->destroyed()) toHandlers(*e, [](PointerHandler& h) { h.onPointerLeave(); });
    // Walked backwards, so an ancestor is entered before the elements inside it.
    for (auto it = over.rbegin(); it != over.rend(); ++it)
        if (!contains(before, *it) && !(*it)->destroyed()) toHandlers(**it, [](PointerHandler& h) { h.onPointerEnter(); });

    if (input_.pointerPressed()) {
        p.pressed = nullptr;
        // The press goes to the innermost element with a handler that takes clicks, so pressing a
        // label inside a button reaches the button.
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
        // Forgotten before any handler runs, so one press yields at most one click.
        Element* target = std::exchange(p.pressed, nullptr);
        if (!target->destroyed())
            if (PointerHandler* h = clickHandler(*target)) {
                h->onPointerUp();
                // A click needs the release over the pressed element or a descendant that was hit,
                // since over includes ancestors. The state is tested again because onPointerUp may
                // have destroyed the element or disabled the handler.
                if (contains(over, target) && !target->destroyed() && h->isActive() && h->takesClicks()) h->onClick();
            }
    }
}

// ---- drawing ----

void Engine::paintScene()
{
    // Fitted again although runFrame did so, because updates may have added or moved elements
    // since, and capture can come here without a frame.
    fitToScreen(*screenRoot_);
    fitToScreen(*survivors_);
    SdlPainter& painter = backend_->painter();
    painter.beginFrame(width_, height_, canvasScale(), time_.frameCount());
    auto walk = [&](auto& self, const Element& e, const Affine& parentWorld, float parentAlpha) -> void {
        if (!e.active_ || e.destroyed_) return;
        const Affine world = parentWorld * e.localTransform();
        const float alpha = parentAlpha * e.alpha_;
        // Alpha multiplies down the tree, 0.5 inside 0.5 giving 0.25, so nothing below a fully
        // transparent element could show and the subtree is skipped.
        if (alpha <= 0) return;
        for (const auto& c : e.components_)
            if (c->active_)
                if (const auto* g = dynamic_cast<const Graphic*>(c.get())) g->draw(painter, world, alpha);
        for (const auto& child : e.children_) self(self, *child, world, alpha);
    };
    walk(walk, *screenRoot_, Affine{}, 1.0f);
    walk(walk, *survivors_, Affine{}, 1.0f);
    painter.finishFrame();
}

void Engine::repaintAll()
{
    if (backend_) backend_->painter().repaintAll();
}

void Engine::draw()
{
    if (!backend_) return;
    // TESSARION_REPAINT_ALL=1 repaints every frame whole, as before frames repainted only what changed: the
    // benchmarks' peer to compare with in the same run.
    static const bool repaintEveryFrame = [] {
        // Read once per process through the static; changing the variable later has no effect.
        const char* v = std::getenv("TESSARION_REPAINT_ALL");
        return v && std::string_view(v) == "1";
    }();
    if (repaintEveryFrame) repaintAll();
    paintScene();
    backend_->painter().endFrame();
}

Result<Engine::Image> Engine::capture()
{
    if (!backend_) return Error{"no picture to take: the engine draws nothing in this mode"};
    // Bring the picture up to the current state without presenting (nothing to paint when no frame ran since).
    paintScene();
    // The cast comes first so that the product is computed in size_t rather than int; 540 by 960
    // needs 2,073,600 bytes.
    Image image{width_, height_, std::vector<std::uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
    TRY(backend_->readPixels(image.rgba.data()));
    return image;
}

Status Engine::saveScreenshot(const std::filesystem::path& file)
{
    Image image = TRY(capture());
    return SdlBackend::savePng(image.width, image.height, image.rgba.data(), file);
}

}  // namespace platform
