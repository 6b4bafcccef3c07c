#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   platform::Routine Blink(platform::Element& e) {
//     for (int i = 0; i < 3; ++i) {
//       e.setActive(false); co_await platform::seconds(0.05);
//       e.setActive(true);  co_await platform::nextFrame();
//     }
//   }
//   startRoutine(Blink(panel));
//
// A routine runs at once up to its first co_await, then is resumed in the routines phase of the frame in
// which its wait ends (never earlier than the next frame). It can wait for game seconds (frozen while the
// game-time scale is 0), real seconds, frames, a condition, an AsyncOperation, or another Routine (which
// then runs at once, inside it). A routine's locals live in its frame: destroying the routine (stop,
// owner disabled or destroyed, screen change) destroys them without resuming it. A lambda coroutine
// must not capture anything, because its captures die with the lambda before the routine ends.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/AsyncOperation.h"

namespace platform {

class Time;

// What a suspended routine waits for. Made by the functions below; a routine co_awaits it.
struct Wait {
    enum class Kind { None,
        Frames,
        GameSeconds,
        RealSeconds,
        Until,
        Operation };
    Kind kind = Kind::None;
    double amount = 0;                // frames or seconds to wait; becomes the deadline once suspended
    std::function<bool()> predicate;  // Kind::Until
    AsyncOperation* operation = nullptr;
};

// Waits `s` seconds of game time.
Wait seconds(double s);
// Waits `s` seconds of real time (not scaled, runs on while the scale is 0).
Wait realSeconds(double s);
// Resumes in the next frame.
Wait nextFrame();
// Resumes `n` frames later (n >= 1).
Wait frames(int n);
// Resumes in the first frame in which `condition()` holds (checked once per frame, from the next one).
Wait until(std::function<bool()> condition);
// Resumes in the first frame in which `operation.poll()` reports done; the operation must outlive the wait.
Wait operation(AsyncOperation& op);

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Resumes the innermost awaiting routine if its wait has ended; returns true once the routine has
    // finished. Rethrows an exception that escaped the routine.
    bool tick(const Time& time);

private:
    friend struct promise_type;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::promise_type {
    Wait wait;
    std::int64_t firstFrame = 0;  // the wait is checked from this frame on
    const Time* time = nullptr;
    promise_type* parent = nullptr;  // the routine awaiting this one
    promise_type* child = nullptr;   // the routine this one awaits
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept
    {
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept
            {
                promise_type* parent = h.promise().parent;
                if (!parent) return std::noop_coroutine();
                parent->child = nullptr;
                return Handle::from_promise(*parent);
            }
            void await_resume() noexcept {}
        };
        return FinalAwaiter{};
    }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    struct WaitAwaiter {
        promise_type& self;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept { self.wait = {}; }
    };
    WaitAwaiter await_transform(Wait w);
    WaitAwaiter await_transform(AsyncOperation& op) { return await_transform(operation(op)); }

    struct ChildAwaiter {
        promise_type& self;
        Routine child;
        bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
        std::coroutine_handle<> await_suspend(Handle) noexcept;
        void await_resume() const;
    };
    ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{*this, std::move(child)}; }
};

}  // namespace platform
