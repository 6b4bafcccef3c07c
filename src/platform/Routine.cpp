// Coroutine plumbing: deadlines for waits, nested routines, resuming from the frame loop.
#include "platform/Routine.h"

#include <cassert>
#include <utility>

#include "platform/Time.h"
#include "base/Verify.h"

namespace platform {
namespace {

// Frame times are sums of binary fractions; a wait of exactly three frames must not miss by a rounding.
constexpr double kEpsilon = 1e-9;

// For frames and seconds, `amount` is already a deadline here, set by await_transform. The
// predicate or poll() runs once for each call that gets this far.
bool waitEnded(Wait& w, const Time& time)
{
    switch (w.kind) {
        case Wait::Kind::None: return true;
        case Wait::Kind::Frames: return static_cast<double>(time.frameCount()) >= w.amount;
        case Wait::Kind::GameSeconds: return time.gameTime() + kEpsilon >= w.amount;
        case Wait::Kind::RealSeconds: return time.realTime() + kEpsilon >= w.amount;
        case Wait::Kind::Until: return w.predicate();
        case Wait::Kind::Operation: return w.operation->poll();
    }
    return true;
}

}  // namespace

Wait seconds(double s) { return {Wait::Kind::GameSeconds, s, {}, nullptr}; }
Wait realSeconds(double s) { return {Wait::Kind::RealSeconds, s, {}, nullptr}; }
Wait nextFrame() { return frames(1); }
Wait frames(int n)
{
    assert(n >= 1 && "frames(n) needs n >= 1");
    // Where assert is compiled out, a count below 1 is raised to 1.
    return {Wait::Kind::Frames, static_cast<double>(n < 1 ? 1 : n), {}, nullptr};
}
Wait until(std::function<bool()> condition)
{
    assert(condition && "until() needs a condition");
    return {Wait::Kind::Until, 0, std::move(condition), nullptr};
}
Wait operation(AsyncOperation& op) { return {Wait::Kind::Operation, 0, {}, &op}; }

// Awaiting frames(3) in frame 10 sets the deadline to frame 13; seconds(0.5) at game time 2.0 sets
// it to 2.5.
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Wait w)
{
    // The clock comes from the first tick(), or from the parent for a nested routine.
    VERIFY(time, "a routine must be started by a component");
    // Turn relative amounts into deadlines now, so the wait counts from the moment it began.
    switch (w.kind) {
        case Wait::Kind::Frames: w.amount += static_cast<double>(time->frameCount()); break;
        case Wait::Kind::GameSeconds: w.amount += time->gameTime(); break;
        case Wait::Kind::RealSeconds: w.amount += time->realTime(); break;
        case Wait::Kind::None:
        case Wait::Kind::Until:
        case Wait::Kind::Operation: break;
    }
    // Even a wait that has already ended suspends until the next frame.
    wait = std::move(w);
    // Even seconds(0) begun in frame 10 is not checked before frame 11.
    firstFrame = time->frameCount() + 1;
    return WaitAwaiter{*this};
}

// Links parent and child so that tick() can find the innermost routine, and hands over the clock
// before the child's first wait needs it. Returning the child's handle starts it at once, within
// the same tick.
std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle) noexcept
{
    promise_type& c = child.handle_.promise();
    c.time = self.time;
    c.parent = &self;
    self.child = &c;
    return child.handle_;
}

// Rethrows the child's exception inside the parent, which may catch it. If it does not, the
// exception becomes the parent's own failure and travels outwards.
void Routine::promise_type::ChildAwaiter::await_resume() const
{
    if (child.handle_ && child.handle_.promise().failure) std::rethrow_exception(child.handle_.promise().failure);
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// Destroying the frame also destroys a nested routine being awaited, because the awaiter that owns
// it lives in that frame.
Routine::~Routine()
{
    if (handle_) handle_.destroy();
}

bool Routine::tick(const Time& time)
{
    if (done()) return true;
    promise_type* p = &handle_.promise();
    if (!p->time) p->time = &time;
    while (p->child) p = p->child;
    // A new routine has an empty wait and firstFrame 0, so its first tick passes here and starts
    // the body.
    if (time.frameCount() < p->firstFrame || !waitEnded(p->wait, time)) return false;
    p->wait = {};
    Handle::from_promise(*p).resume();
    // Asks the outermost routine, not `p`: a child that finishes passes control to its parent
    // within the same resume(), and its frame may be gone by now.
    if (!handle_.done()) return false;
    // Taking the failure out means it is thrown once; later ticks just return true.
    if (handle_.promise().failure) std::rethrow_exception(std::exchange(handle_.promise().failure, nullptr));
    return true;
}

}  // namespace platform
