// The headless test driver.
#include "support/TestDriver.h"

#include <cmath>
#include <stdexcept>

namespace platform {

// Stepped mode is fixed here and not offered in Options, since frames must advance only through
// step(). A failed engine creation throws, so a constructed driver holds an engine.
TestDriver::TestDriver(Options options)
{
    EngineOptions o;
    o.frameMode = FrameMode::Stepped;
    o.display = options.display;
    o.width = options.width;
    o.height = options.height;
    o.assets = options.assets;
    auto made = Engine::create(o);
    if (!made) throw std::runtime_error("test driver: " + made.error());
    engine_ = std::move(made.value());
}

base::Status TestDriver::load(std::string_view screen) { return engine_->loadScreenNow(screen); }

void TestDriver::step(int n)
{
    for (int i = 0; i < n; ++i) {
        const bool stoppedBefore = !engine_->fatalError().empty();
        engine_->step();
        if (!stoppedBefore && !engine_->fatalError().empty())
            throw std::runtime_error("the game stopped: " + engine_->fatalError());
    }
}

void TestDriver::stepSeconds(double seconds)
{
    // The small subtraction absorbs floating-point noise before rounding up: at 60 frames per
    // second 0.5 s gives 30 frames and 0.51 s gives 31, but a product of 30.0000000001 still gives
    // 30.
    step(static_cast<int>(std::ceil(seconds * engine_->time().targetFrameRate() - 1e-9)));
}

Element& TestDriver::element(std::string_view name)
{
    Element* e = engine_->find(name);
    if (!e) throw std::runtime_error("no element \"" + std::string(name) + "\" on screen \"" + engine_->screenName() + "\"");
    return *e;
}

Label& TestDriver::label(std::string_view name)
{
    Label* l = element(name).get<Label>();
    if (!l) throw std::runtime_error("element \"" + std::string(name) + "\" has no label");
    return *l;
}

std::string TestDriver::labelText(std::string_view name) { return label(name).plainText(); }

Vec2 TestDriver::centreOf(std::string_view name)
{
    Element& e = element(name);
    // Refuses hidden elements before any input is queued, so a test can't press what a player
    // couldn't see.
    if (!e.activeInHierarchy()) throw std::runtime_error("element \"" + std::string(name) + "\" is hidden");
    return e.worldCenter();
}

void TestDriver::moveTo(Vec2 point)
{
    // Input is queued first and then consumed by the frame that follows; the other pointer actions
    // keep this order.
    engine_->input().queuePointerMove(point);
    step();
}
void TestDriver::moveTo(std::string_view name) { moveTo(centreOf(name)); }

void TestDriver::press(Vec2 point)
{
    engine_->input().queuePointerDown(point);
    step();
}
void TestDriver::press(std::string_view name) { press(centreOf(name)); }

// Sends the same move as moveTo; what makes it a drag is the press() before it.
void TestDriver::dragTo(Vec2 point)
{
    engine_->input().queuePointerMove(point);
    step();
}
void TestDriver::dragTo(std::string_view name) { dragTo(centreOf(name)); }

void TestDriver::release()
{
    // Lifts at the last pointer position, so a drag ends where dragTo left it.
    engine_->input().queuePointerUp(engine_->input().pointerPosition());
    step();
}

void TestDriver::tap(std::string_view name)
{
    press(name);
    release();
}

void TestDriver::leave()
{
    engine_->input().queuePointerGone();
    step();
}

void TestDriver::back()
{
    engine_->input().queueBack();
    step();
}

}  // namespace platform
