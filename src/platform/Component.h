#pragma once
// Behaviour attached to an element: lifecycle hooks, timers and routines owned by the component.
//
// Lifecycle, all on the main thread:
//   awake      once, the first time the element is active in a live screen (after layout binding)
//   onEnable   every time the component becomes active (element shown, component enabled)
//   start      once, just before the first update
//   update     every frame while active; lateUpdate after the routines of the frame
//   onDisable  every time it stops being active; its timers and routines are stopped first
//   onDestroy  once, when the element is destroyed (only if awake ran)
//   onPause / onResume  the application went to the background / came back
//   onQuit     the application ends (window closed, a quit signal, the game's own exit), after the last frame
// A component that calls fail() stops the engine and gets no more of these.
// Timers and routines run on game time (scale 0 freezes them) and belong to the component: they stop
// when it is disabled or destroyed and never run afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"

namespace platform {

class Element;
class Engine;

// Identifies a timer of one component; 0 is no timer.
using TimerId = std::uint64_t;

// Identifies a routine of one component; a default handle is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    Element& element() const { return *element_; }
    Engine& engine() const;

    // The component's own switch (on by default); it is active only while enabled and its element is
    // active in the screen.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, awake and the element active in a live screen: updates, timers and routines run.
    bool isActive() const { return active_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPause() {}
    virtual void onResume() {}
    virtual void onQuit() {}

    // The component cannot go on (its screen lacks what it needs): the engine stops with `message` as its
    // fatal error after the current frame and the program ends through its normal shutdown. The component
    // gets no further calls, not even onDisable, onDestroy or onQuit. Typically from awake:
    //     if (binder.failed()) return fail(binder.message());
    void fail(std::string message);
    bool failed() const { return failed_; }

    // Calls `action` once after `delay` game seconds.
    TimerId after(double delay, std::function<void()> action);
    // Calls `action` after `firstDelay` game seconds and then every `interval` (> 0) game seconds.
    TimerId every(double firstDelay, double interval, std::function<void()> action);
    void cancelTimer(TimerId id);
    void cancelTimers();
    // The timer will still fire (it is repeating, or a delayed call that has not fired yet).
    bool timerPending(TimerId id) const;

    // Starts `routine` now: it runs up to its first wait before this returns. `name` lets stopRoutine find
    // it. Starting a routine on a component that is not active does nothing and returns no handle.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    void stopRoutine(RoutineHandle handle);
    // Stops every routine started under `name`.
    void stopRoutine(std::string_view name);
    void stopRoutines();
    bool routineRunning(RoutineHandle handle) const;
    bool routineRunning(std::string_view name) const;

    // A copy for Element::copyTo. Components that may sit on a copied template derive from
    // Copyable<Their> instead of Component, which implements this.
    virtual std::unique_ptr<Component> clone() const;

protected:
    Component() = default;
    // Copies no runtime state: the copy is a fresh component that will get its own awake.
    Component(const Component&) {}

private:
    friend class Element;
    friend class Engine;

    struct Timer {
        TimerId id = 0;
        double due = 0;
        double interval = 0;  // 0 for a delayed call
        std::function<void()> action;
        bool cancelled = false;
    };
    struct RoutineSlot {
        std::uint64_t id = 0;
        std::string name;
        Routine routine;
        bool stopped = false;
    };

    // Engine side of the lifecycle.
    void activate();
    void deactivate();
    void runUpdate();
    void runTimers();
    void runRoutines();
    void destroyNow();
    // Removes stopped routines and cancelled timers unless one of them is running right now.
    void sweep();

    Element* element_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool active_ = false;
    bool destroyed_ = false;
    bool failed_ = false;
    int busy_ = 0;  // > 0 while a timer or routine of this component is running
    std::uint64_t nextId_ = 1;
    std::vector<Timer> timers_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
};

// Base for copyable components: `class Tile : public platform::Copyable<Tile> { ... };`
template <class Derived, class Base = Component>
class Copyable : public Base {
public:
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
