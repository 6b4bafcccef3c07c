// Timers and routines: game-time scale, owners hidden or destroyed, nesting, stopping, operations.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/TestDriver.h"

namespace platform {
namespace {

// Records what its routines and timers did.
class Probe : public Component {
public:
    // Routines write here through a reference, so the log has to live as long as they run; it
    // does, being a member of their owner.
    std::vector<std::string> log;
    int enables = 0;
    int disables = 0;
    int destroys = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void onDestroy() override { ++destroys; }
};

// Calls the wait function anew in each round and logs after it, so the first entry, such as "r0",
// comes one frame after the start. The name is taken by value and so lives in the coroutine's
// frame, while the log is only referred to.
Routine ticks(std::vector<std::string>& log, Wait (*wait)(), int count, std::string name)
{
    for (int i = 0; i < count; ++i) {
        co_await wait();
        log.push_back(name + std::to_string(i));
    }
}

Routine waitSeconds(std::vector<std::string>& log, double s)
{
    co_await seconds(s);
    log.push_back("seconds");
}

Routine waitFrames(std::vector<std::string>& log, int n)
{
    co_await frames(n);
    log.push_back("frames");
}

Routine waitReal(std::vector<std::string>& log, double s)
{
    co_await realSeconds(s);
    log.push_back("real");
}

struct Fixture : ::testing::Test {
    // The driver must stay the first member: the two references below are initialised from its
    // engine, in order of declaration.
    TestDriver d;
    Element& panel = d.engine().root().addChild("Panel");
    Probe& probe = panel.add<Probe>();
};

using RoutineTest = Fixture;

TEST_F(RoutineTest, ScaleZeroFreezesGameTimeButNotFramesOrRealTime)
{
    probe.startRoutine(waitSeconds(probe.log, 0.5));
    probe.startRoutine(waitFrames(probe.log, 10));
    probe.startRoutine(waitReal(probe.log, 0.25));
    int fired = 0;
    probe.every(0.1, 0.1, [&] { ++fired; });
    d.step(6);  // 0.1 s: the timer's first call
    EXPECT_EQ(fired, 1);
    d.engine().time().setTimeScale(0);
    d.step(30);  // half a second with the game frozen
    EXPECT_EQ(fired, 1);
    // Six frames have passed already, so the frame wait ends after 4 frozen frames and the 0.25 s
    // real wait after 9. That gives the order of the two entries.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"frames", "real"}));
    d.engine().time().setTimeScale(1);
    d.step(23);  // 0.1 + 0.383 s of game time: not yet 0.5
    EXPECT_EQ(probe.log.size(), 2u);
    // Game time stands at 29 frames, about 0.483 s, so the timer has fired at 0.1, 0.2, 0.3 and
    // 0.4.
    EXPECT_EQ(fired, 4);
    d.step(1);
    EXPECT_EQ(probe.log.back(), "seconds");
}

TEST_F(RoutineTest, AWaitAlwaysEndsInALaterFrame)
{
    int steps = 0;
    // The counter is a parameter and not a capture: a coroutine's frame keeps its parameters,
    // while captures stay in the lambda object.
    auto counter = [](int& n) -> Routine {
        ++n;
        co_await seconds(0);
        ++n;
        co_await until([] { return true; });
        ++n;
    };
    probe.startRoutine(counter(steps));
    // The body runs up to its first wait inside startRoutine, before any frame.
    EXPECT_EQ(steps, 1);
    d.step();
    // Zero seconds, and below a condition that is already true, still cost one frame each.
    EXPECT_EQ(steps, 2);
    d.step();
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, HidingStopsRoutinesAndTimersAtOnceAndShowingStartsAfresh)
{
    probe.startRoutine(ticks(probe.log, nextFrame, 100, "r"));
    int fired = 0;
    probe.every(0, 1.0 / 60, [&] { ++fired; });
    d.step(2);
    ASSERT_EQ(probe.log.size(), 2u);
    panel.setActive(false);
    EXPECT_EQ(probe.disables, 1);
    // The count is taken at the moment of hiding, so the test does not depend on how often the
    // timer fired in the first two frames.
    const int firedWhenHidden = fired;
    d.step(5);
    EXPECT_EQ(probe.log.size(), 2u);
    EXPECT_EQ(fired, firedWhenHidden);
    panel.setActive(true);
    // The first enable came when the probe was added to the active panel, the second from showing
    // it again.
    EXPECT_EQ(probe.enables, 2);
    d.step(5);
    EXPECT_EQ(probe.log.size(), 2u) << "nothing resumes by itself after showing";
    EXPECT_EQ(fired, firedWhenHidden);
}

TEST_F(RoutineTest, HidingAParentStopsTheChildsRoutines)
{
    Element& inner = panel.addChild("Inner");
    Probe& child = inner.add<Probe>();
    child.startRoutine(ticks(child.log, nextFrame, 100, "c"));
    d.step();
    panel.setActive(false);
    EXPECT_EQ(child.disables, 1);
    // A component's isActive takes the parents into account, while an element's active gives only
    // its own flag.
    EXPECT_FALSE(child.isActive());
    EXPECT_TRUE(inner.active()) << "the child's own flag is untouched";
    d.step(3);
    EXPECT_EQ(child.log.size(), 1u);
}

// Holds a flag while alive, so a test can see that the routine's frame (and its locals) went away.
struct Alive {
    bool& flag;
    explicit Alive(bool& f) : flag(f) { flag = true; }
    ~Alive() { flag = false; }
};

Routine holdsLocal(bool& alive, int& resumed)
{
    // The loop below has no exit, so this local goes away only when the coroutine's frame is
    // destroyed. That makes the flag a direct sign of it.
    Alive a(alive);
    while (true) {
        co_await seconds(0.1);
        ++resumed;
    }
}

TEST_F(RoutineTest, DestroyedOwnerNeverResumesAndItsLocalsAreGone)
{
    bool alive = false;
    int resumed = 0;
    probe.startRoutine(holdsLocal(alive, resumed));
    d.step(7);
    // Seven frames are about 0.117 s: past the first 0.1 s wait and well short of the second.
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(alive);
    panel.destroy();
    // Checked before another step: the routine's frame is destroyed within destroy() itself. From
    // here on the test leaves probe and panel alone, as both references dangle.
    EXPECT_FALSE(alive);
    EXPECT_EQ(d.engine().find("Panel"), nullptr);
    d.step(30);
    EXPECT_EQ(resumed, 1);
}

// Hides its own element from inside a routine: the usual end of a panel effect.
class SelfHiding : public Component {
public:
    int after = 0;
    Routine run()
    {
        co_await nextFrame();
        element().setActive(false);
        ++after;  // code up to the next wait still runs
        co_await nextFrame();
        ++after;
    }
};

TEST_F(RoutineTest, ARoutineThatHidesItsOwnElementEndsAtItsNextWait)
{
    auto& self = panel.add<SelfHiding>();
    self.startRoutine(self.run());
    d.step(3);
    // The count of 1 is the increment right after hiding; the one behind the second wait is not
    // reached.
    EXPECT_EQ(self.after, 1);
    EXPECT_FALSE(panel.active());
}

// Destroys its own element from inside a routine.
class SelfDestroying : public Component {
public:
    // Static, so the test can read it when the component itself is gone.
    static inline int after = 0;
    Routine run()
    {
        co_await nextFrame();
        element().destroy();
        co_await nextFrame();
        ++after;
    }
};

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnElement)
{
    auto& self = panel.add<SelfDestroying>();
    self.startRoutine(self.run());
    d.step(3);
    EXPECT_EQ(SelfDestroying::after, 0);
    EXPECT_EQ(d.engine().find("Panel"), nullptr);
}

TEST_F(RoutineTest, StopByHandleByNameAndAll)
{
    auto a = probe.startRoutine(ticks(probe.log, nextFrame, 100, "a"));
    probe.startRoutine(ticks(probe.log, nextFrame, 100, "b"), "named");
    probe.startRoutine(ticks(probe.log, nextFrame, 100, "c"), "named");
    auto other = probe.startRoutine(ticks(probe.log, nextFrame, 100, "d"));
    d.step();
    probe.stopRoutine(a);
    // Two routines share this name, and one call stops both.
    probe.stopRoutine("named");
    EXPECT_FALSE(probe.routineRunning(a));
    EXPECT_FALSE(probe.routineRunning("named"));
    EXPECT_TRUE(probe.routineRunning(other));
    // Drops the entries of the first step, so that only what runs after the stops is compared:
    // "d1" from the one routine left.
    probe.log.clear();
    d.step();
    EXPECT_EQ(probe.log, std::vector<std::string>{"d1"});
    probe.stopRoutines();
    d.step();
    EXPECT_EQ(probe.log.size(), 1u);
}

Routine inner(std::vector<std::string>& log)
{
    log.push_back("inner start");
    co_await frames(2);
    log.push_back("inner end");
}

Routine outer(std::vector<std::string>& log)
{
    log.push_back("outer start");
    // The inner routine starts at once, within the same call, and this one goes on in the frame in
    // which the inner one ends.
    co_await inner(log);
    log.push_back("outer after inner");
    co_await nextFrame();
    log.push_back("outer end");
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsInsideItsCaller)
{
    probe.startRoutine(outer(probe.log));
    EXPECT_EQ(probe.log, (std::vector<std::string>{"outer start", "inner start"}));
    // The inner wait takes both frames; "inner end" and "outer after inner" are then logged in the
    // second.
    d.step(2);
    EXPECT_EQ(probe.log.back(), "outer after inner");
    d.step();
    EXPECT_EQ(probe.log.back(), "outer end");
}

Routine throws()
{
    co_await nextFrame();
    throw std::runtime_error("routine failed");
}

Routine awaitsThrowing() { co_await throws(); }

TEST_F(RoutineTest, AnExceptionInANestedRoutineStopsTheEngineWithItsMessage)
{
    const RoutineHandle h = probe.startRoutine(awaitsThrowing());
    EXPECT_THROW(d.step(), std::runtime_error);
    EXPECT_FALSE(probe.routineRunning(h));
    EXPECT_TRUE(d.engine().quitting());
    EXPECT_EQ(d.engine().fatalError(), "unexpected exception: routine failed");
}

// Done after a fixed number of polls, like a request that answers later.
class Countdown : public AsyncOperation {
public:
    explicit Countdown(int polls) : left_(polls) {}
    // Counts down before comparing: with 3 polls the values are 2, 1 and 0, and the third call
    // reports done.
    bool poll() override { return --left_ <= 0; }
    int left() const { return left_; }

private:
    int left_;
};

Routine awaitsOperation(std::vector<std::string>& log, int polls)
{
    // Kept in the coroutine's frame, so the operation stays alive across the wait that polls it.
    Countdown op(polls);
    co_await op;
    log.push_back("answered");
}

TEST_F(RoutineTest, AnOperationIsPolledOncePerFrameUntilDone)
{
    probe.startRoutine(awaitsOperation(probe.log, 3));
    d.step(2);
    EXPECT_TRUE(probe.log.empty());
    d.step();
    EXPECT_EQ(probe.log, std::vector<std::string>{"answered"});
}

TEST_F(RoutineTest, TimersFireOnSchedule)
{
    std::vector<double> at;
    auto& time = d.engine().time();
    const TimerId repeating = probe.every(0.5, 0.25, [&] { at.push_back(time.gameTime()); });
    int once = 0;
    probe.after(0.2, [&] { ++once; });
    d.stepSeconds(1.0);
    EXPECT_EQ(once, 1);
    ASSERT_EQ(at.size(), 3u);  // 0.5, 0.75, 1.0
    EXPECT_NEAR(at[0], 0.5, 1e-6);
    EXPECT_NEAR(at[2], 1.0, 1e-6);
    probe.cancelTimer(repeating);
    EXPECT_FALSE(probe.timerPending(repeating));
    // Left running, the timer would add calls from 1.25 s on; the size staying at 3 shows the
    // cancel held.
    d.stepSeconds(1.0);
    EXPECT_EQ(at.size(), 3u);
}

TEST_F(RoutineTest, ATimerMayCancelItselfAndStartAnother)
{
    int a = 0, b = 0;
    // Declared ahead of the timer because the callback captures it by reference and reads the id
    // when it fires, after the assignment.
    TimerId first = 0;
    first = probe.every(0, 0.1, [&] {
        ++a;
        probe.cancelTimer(first);
        probe.after(0.1, [&] { ++b; });
    });
    // Half a second has room for several calls of a 0.1 s timer, so a count of 1 comes from the
    // cancel inside the callback.
    d.stepSeconds(0.5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(RoutineTest, NothingStartsOnAnInactiveComponent)
{
    panel.setActive(false);
    // A timer id of 0 means that no timer was started, as an invalid handle does for a routine.
    EXPECT_EQ(probe.every(0, 1, [] {}), 0u);
    EXPECT_FALSE(probe.startRoutine(ticks(probe.log, nextFrame, 1, "x")).valid());
    EXPECT_TRUE(probe.log.empty());
}

// A real-time engine whose clock runs four times as fast: two seconds of game time and of real time pass in
// half a second of the wall clock (and one frame more), however long each frame takes, and its frames come
// four times as often, each one frame of game time.
TEST(EngineClock, AFasterClockRunsGameAndRealTimeAheadOfTheWallClock)
{
    EngineOptions options;
    options.frameMode = FrameMode::RealTime;
    options.clockRate = 4;
    auto created = Engine::create(options);
    ASSERT_TRUE(created) << created.error();
    Engine& engine = **created;
    Probe& probe = engine.root().addChild("Panel").add<Probe>();
    probe.startRoutine(waitSeconds(probe.log, 2));
    probe.startRoutine(waitReal(probe.log, 2));
    const auto start = std::chrono::steady_clock::now();
    while (probe.log.size() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        engine.frame();
        engine.present();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(probe.log.size(), 2u) << "after " << wall << " s of the wall clock";
    EXPECT_LT(wall, 1.5) << "at the wall clock's pace both waits take 2 s";
    EXPECT_LE(engine.time().realTime(), 4 * wall + 0.02);
    EXPECT_GT(engine.time().frameCount(), 60) << "some 120 frames of 1/60 s, where the wall clock's pace gives 30";
}

}  // namespace
}  // namespace platform
