// Component lifecycle, timers and routines.
#include "platform/Component.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>
#include <utility>

#include "platform/Element.h"
#include "platform/Engine.h"
#include "base/Verify.h"

namespace platform {

// Takes a component through its lifecycle and runs its timers and routines. active_ is the gate:
// activate sets it before the hooks run, deactivate clears it, and while it is clear no timer or
// routine can be added. Cancelling or stopping only marks an entry. sweep erases the marked ones
// but holds off while busy_ is above zero, so a callback can cancel its own timer or routine
// without freeing what is being run.
Component::~Component() = default;

Engine& Component::engine() const
{
    VERIFY(element_, "a component is used before it was added to an element");
    return element_->engine();
}

std::unique_ptr<Component> Component::clone() const
{
    VERIFY(false, "this component cannot be copied; derive it from platform::Copyable<T>");
    return nullptr;
}

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (element_) element_->refreshActivation();
}

TimerId Component::after(double delay, std::function<void()> action)
{
    return every(delay, 0, std::move(action));
}

TimerId Component::every(double firstDelay, double interval, std::function<void()> action)
{
    assert(interval >= 0 && "a timer interval cannot be negative");
    assert(action && "a timer needs an action");
    // Ids start at 1, so cancelTimer and timerPending find nothing for 0.
    if (!active_) return 0;
    const TimerId id = nextId_++;
    timers_.push_back({id, engine().time().gameTime() + std::max(0.0, firstDelay), std::max(0.0, interval),
        std::move(action)});
    return id;
}

void Component::cancelTimer(TimerId id)
{
    for (Timer& t : timers_)
        if (t.id == id) t.cancelled = true;
    sweep();
}

void Component::cancelTimers()
{
    for (Timer& t : timers_) t.cancelled = true;
    sweep();
}

bool Component::timerPending(TimerId id) const
{
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id && !t.cancelled; });
}

RoutineHandle Component::startRoutine(Routine routine, std::string name)
{
    assert(routine.valid() && "startRoutine needs a routine");
    if (!active_ || !routine.valid()) return {};
    // Each slot has its own allocation, so s stays valid when the routine starts others and
    // routines_ grows.
    auto slot = std::make_unique<RoutineSlot>(RoutineSlot{nextId_++, std::move(name), std::move(routine)});
    RoutineSlot* s = slot.get();
    routines_.push_back(std::move(slot));
    ++busy_;
    // The first run happens now; a routine that finishes without waiting is gone before we return.
    bool finished = false;
    try {
        finished = s->routine.tick(engine().time());
    } catch (...) {
        // busy_ must drop before the sweep, or the failed routine would stay in the list.
        --busy_;
        s->stopped = true;
        sweep();
        throw;
    }
    --busy_;
    // The id is read before the sweep, which may free the slot. A routine that has already
    // finished still gives a valid handle, but routineRunning is false for it.
    const RoutineHandle handle{s->id};
    if (finished) s->stopped = true;
    sweep();
    return handle;
}

void Component::stopRoutine(RoutineHandle handle)
{
    for (auto& r : routines_)
        if (r->id == handle.id) r->stopped = true;
    sweep();
}

void Component::stopRoutine(std::string_view name)
{
    for (auto& r : routines_)
        if (r->name == name) r->stopped = true;
    sweep();
}

void Component::stopRoutines()
{
    for (auto& r : routines_) r->stopped = true;
    sweep();
}

bool Component::routineRunning(RoutineHandle handle) const
{
    return std::any_of(routines_.begin(), routines_.end(),
        [&](const auto& r) { return r->id == handle.id && !r->stopped; });
}

bool Component::routineRunning(std::string_view name) const
{
    return std::any_of(routines_.begin(), routines_.end(),
        [&](const auto& r) { return r->name == name && !r->stopped; });
}

void Component::sweep()
{
    // A routine frame that is executing (or a timer vector being walked) must not be freed under it.
    if (busy_ > 0) return;
    std::erase_if(routines_, [](const auto& r) { return r->stopped; });
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Component::fail(std::string message)
{
    engine().stopWithError(std::move(message));
    if (std::exchange(failed_, true)) return;
    active_ = false;
    stopRoutines();
    cancelTimers();
}

void Component::activate()
{
    if (active_ || destroyed_ || failed_) return;
    active_ = true;
    if (!awoken_) {
        awoken_ = true;
        awake();
        if (!active_) return;  // awake hid its own element, or failed
    }
    onEnable();
}

void Component::deactivate()
{
    if (!active_) return;
    // Cleared first, so onDisable cannot add new timers or routines and a nested call returns at
    // once.
    active_ = false;
    stopRoutines();
    cancelTimers();
    onDisable();
}

void Component::runUpdate()
{
    if (!active_) return;
    if (!started_) {
        started_ = true;
        start();
        // start may have disabled the component. started_ stays set, so start does not run again
        // later.
        if (!active_) return;
    }
    update();
}

void Component::runTimers()
{
    if (!active_ || timers_.empty()) return;
    const double now = engine().time().gameTime();
    ++busy_;
    // Index loop: actions may add timers. A repeating timer fires once per elapsed interval.
    for (size_t i = 0; i < timers_.size() && active_; ++i) {
        // With interval 1, due 5 and now 7.5 the action runs for 5, 6 and 7 and leaves due at 8.
        // The 1e-9 absorbs rounding in the summed times. An action that disables the component
        // ends both loops.
        while (active_ && !timers_[i].cancelled && timers_[i].due <= now + 1e-9) {
            Timer& t = timers_[i];
            // Done before the action runs, so inside a delayed call timerPending is already false
            // for its own id.
            if (t.interval > 0) {
                t.due += t.interval;
            } else {
                t.cancelled = true;
            }
            // Copy: the action may cancel or add timers, reallocating the vector.
            auto action = t.action;
            action();
        }
    }
    --busy_;
    sweep();
}

void Component::runRoutines()
{
    if (!active_ || routines_.empty()) return;
    ++busy_;
    const Time& time = engine().time();
    for (size_t i = 0; i < routines_.size() && active_; ++i) {
        RoutineSlot* s = routines_[i].get();
        // A routine ticked earlier in this pass may have stopped this one; its slot stays until
        // the sweep.
        if (s->stopped) continue;
        try {
            if (s->routine.tick(time)) s->stopped = true;
        } catch (...) {
            // The exception ends the pass, so the routines after this one are not ticked in it.
            s->stopped = true;
            --busy_;
            sweep();
            throw;
        }
    }
    --busy_;
    sweep();
}

void Component::destroyNow()
{
    if (destroyed_) return;
    deactivate();
    destroyed_ = true;
    if (awoken_ && !failed_) onDestroy();
}

}  // namespace platform
