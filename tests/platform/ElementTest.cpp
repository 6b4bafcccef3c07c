// The element tree: lifecycle order, finding, template copies, destroying, screens and survivors, pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"
#include "support/TestDriver.h"

namespace platform {
namespace {

// Every lifecycle call lands in one shared log, tagged with the component's label.
struct Journal {
    std::vector<std::string> lines;
};

class Tracker : public Copyable<Tracker> {
public:
    Tracker(Journal& journal, std::string label) : journal_(&journal),
                                                   label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onPause() override { note("pause"); }
    void onResume() override { note("resume"); }
    void onQuit() override { note("quit"); }
    int updates = 0;
    int resumed = 0;

    // The count comes after the await, so starting the routine adds nothing and each later
    // resumption adds one: three steps after startRoutine give 3. The loop has no exit, so the
    // routine ends only when something outside drops it, such as the destruction of its component.
    Routine ticking()
    {
        while (true) {
            co_await nextFrame();
            ++resumed;
        }
    }

private:
    void note(const char* what) { journal_->lines.push_back(label_ + " " + what); }
    // Borrowed, not owned. Locals and members are destroyed in reverse order of declaration, so a
    // Journal declared ahead of its TestDriver is still valid when onDisable and onDestroy write
    // through this pointer during teardown.
    Journal* journal_;
    std::string label_;
};

TEST(ElementTest, LifecycleRunsInOrderAndAwakeOnlyOnce)
{
    Journal j;  // outlives the engine, whose teardown still reports
    TestDriver d;
    Element& e = d.engine().root().addChild("E");
    Tracker& t = e.add<Tracker>(j, "t");
    // Both calls have already happened inside add(), before any frame. start() waits for the first
    // step.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"t awake", "t enable"}));
    d.step(2);
    // The first frame runs start() and update() together, so two steps give two updates, not one.
    EXPECT_EQ(t.updates, 2);
    // Hiding and showing again logs one disable and one enable. Neither awake nor start is
    // repeated.
    e.setActive(false);
    e.setActive(true);
    t.setEnabled(false);
    d.step();
    EXPECT_EQ(t.updates, 2) << "a disabled component gets no update";
    e.destroy();
    // The second "t disable" comes from setEnabled(false). Destroying a component that is already
    // disabled adds just "t destroy", with no third disable.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"t awake", "t enable", "t start", "t disable", "t enable", "t disable", "t destroy"}));
}

TEST(ElementTest, AComponentOnAHiddenElementWakesWhenShown)
{
    Journal j;  // outlives the engine, whose teardown still reports
    TestDriver d;
    Element& e = d.engine().root().addChild("E");
    // Hiding must come before add(): on a visible element the component would wake inside that
    // call.
    e.setActive(false);
    e.add<Tracker>(j, "t");
    EXPECT_TRUE(j.lines.empty());
    e.setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"t awake", "t enable"}));
}

TEST(ElementTest, FindByNamePathAndTag)
{
    TestDriver d;
    Element& root = d.engine().root();
    Element& panel = root.addChild("Panel");
    Element& a = panel.addChild("1");
    a.addChild("Text").setTag("letter");
    Element& b = panel.addChild("2");
    Element& bText = b.addChild("Text");
    bText.setTag("letter");
    b.setActive(false);
    // "2" lies below "Panel", so the engine's search goes through all levels, and a path such as
    // "2/Text" may also begin at an element deep in the tree.
    EXPECT_EQ(d.engine().find("2"), &b) << "hidden elements are found too";
    EXPECT_EQ(d.engine().find("2/Text"), &bText);
    EXPECT_EQ(panel.child("Text"), nullptr) << "child() looks one level down only";
    EXPECT_EQ(d.engine().find("Panel/3/Text"), nullptr);
    EXPECT_EQ(d.engine().findAllByTag("letter").size(), 2u);
    // No step follows, so destroy() must take the element out of name and tag searches at once.
    // Its tagged child goes with it, leaving one "letter" of the two.
    a.destroy();
    EXPECT_EQ(d.engine().find("1"), nullptr);
    EXPECT_EQ(d.engine().findAllByTag("letter"), std::vector<Element*>{&bText});
}

TEST(ElementTest, ATemplateCopyKeepsComponentsAndChildrenAndItsDestructionEndsItsRoutines)
{
    Journal j;  // outlives the engine, whose teardown still reports
    TestDriver d;
    Element& root = d.engine().root();
    Element& container = root.addChild("List");
    Element& tmpl = root.addChild("RowTemplate");
    tmpl.setActive(false);
    tmpl.setSize({300, 40});
    tmpl.add<Picture>(Color{1, 0, 0, 1}, "", 6.0f);
    tmpl.addChild("Name").add<Tracker>(j, "name");
    EXPECT_TRUE(j.lines.empty()) << "nothing wakes on a hidden template";

    Element& copy = tmpl.copyTo(container);
    copy.setActive(true);
    EXPECT_EQ(copy.name(), "RowTemplate");
    EXPECT_EQ(copy.size(), (Vec2{300, 40}));
    ASSERT_NE(copy.get<Picture>(), nullptr);
    EXPECT_EQ(copy.get<Picture>()->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy.get<Picture>()->cornerRadius(), 6.0f);
    Element* name = copy.child("Name");
    ASSERT_NE(name, nullptr);
    Tracker* tracker = name->get<Tracker>();
    ASSERT_NE(tracker, nullptr);
    // The template's Tracker shares this journal and label, so a single awake and enable pair
    // shows that just one of the two woke.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"name awake", "name enable"}));
    EXPECT_EQ(tmpl.child("Name")->get<Tracker>()->updates, 0) << "the template itself stays asleep";

    // The coroutine uses the Tracker's members through its this pointer, so it must be started on
    // the copy's own component and must not be resumed after that component is gone.
    tracker->startRoutine(tracker->ticking());
    d.step(3);
    EXPECT_EQ(tracker->resumed, 3);
    copy.destroy();
    EXPECT_EQ(j.lines.back(), "name destroy");
    EXPECT_TRUE(container.children().empty());
    // The Tracker can't be read any more, so there is no counter to compare. These frames would
    // resume a routine left scheduled after its owner's destruction.
    d.step(3);
    EXPECT_NE(tmpl.child("Name"), nullptr);
}

TEST(ElementTest, MovingBelowAHiddenParentDisables)
{
    Journal j;  // outlives the engine, whose teardown still reports
    TestDriver d;
    Element& hidden = d.engine().root().addChild("Hidden");
    hidden.setActive(false);
    Element& e = d.engine().root().addChild("E");
    e.add<Tracker>(j, "t");
    // Nothing calls setActive on E itself. Being enabled depends on the ancestors too, so the move
    // alone turns the last entry from "t enable" into "t disable".
    e.moveTo(hidden);
    EXPECT_EQ(j.lines.back(), "t disable");
    EXPECT_EQ(e.parent(), &hidden);
}

TEST(ElementTest, SiblingOrderIsDrawOrder)
{
    TestDriver d;
    Element& root = d.engine().root();
    Element& a = root.addChild("A");
    Element& b = root.addChild("B");
    Element& c = root.addChild("C");
    // The order goes from A, B, C to C, A, B, which shifts A from index 0 to 1.
    c.setSiblingIndex(0);
    EXPECT_EQ(root.children()[0].get(), &c);
    EXPECT_EQ(a.siblingIndex(), 1);
    // With three children, 99 is past the end and counts as the last place, where B remains.
    b.setSiblingIndex(99);
    EXPECT_EQ(root.children().back().get(), &b);
}

// Moves its own element to the survivors as it wakes, as a sound player does.
class Leaver : public Tracker {
public:
    using Tracker::Tracker;
    void awake() override
    {
        // Logging comes first, so "middle awake" is recorded before the element changes its place
        // in the tree.
        Tracker::awake();
        element().keepAcrossScreens();
    }
};

// A controller that binds one label and one element.
class Bound : public Controller {
public:
    Element* panel = nullptr;
    Picture* picture = nullptr;
    void bind(LayoutBinder& bind) override
    {
        // The pointer's type decides what is looked up: an Element pointer takes the element at
        // the path, a Picture pointer takes that component on it.
        bind("Panel", panel);
        bind("Panel/Face", picture);
    }
};

// SetUp only registers screens, and each test loads the ones it needs. "A" satisfies both bindings
// of Bound, "Empty" satisfies neither, and "Broken" has the elements but no Picture on Face. "B"
// has no controller, so nothing is bound there.
struct ScreenTest : ::testing::Test {
    Journal j;  // outlives the engine, whose teardown still reports
    TestDriver d;
    void SetUp() override
    {
        auto& screens = d.engine().screens();
        screens.add("A", {.layout = "", .build = [this](Element& root) {
                        root.addChild("Panel").addChild("Face").add<Picture>();
                        root.addChild("Local").add<Tracker>(j, "local"); }, .controller = [] { return std::make_unique<Bound>(); }});
        screens.add("Empty", {.layout = "", .build = nullptr, .controller = [] { return std::make_unique<Bound>(); }});
        screens.add("B", {.layout = "", .build = [](Element& root) { root.addChild("Other"); }, .controller = nullptr});
        screens.add("Broken", {.layout = "", .build = [](Element& root) { root.addChild("Panel").addChild("Face"); }, .controller = [] { return std::make_unique<Bound>(); }});
    }
};

TEST_F(ScreenTest, AScreenLoadKeepsSurvivorsAndEndsEverythingElse)
{
    ASSERT_TRUE(d.load("A").ok());
    Element& sound = d.engine().root().addChild("Zvuk");
    Tracker& kept = sound.add<Tracker>(j, "kept");
    sound.keepAcrossScreens();
    Tracker* local = d.engine().findComponent<Tracker>("Local");
    ASSERT_NE(local, nullptr);
    local->startRoutine(local->ticking());
    kept.startRoutine(kept.ticking());
    d.step(2);
    // Drops the awake, enable and start entries so that the later comparison holds just what the
    // screen change causes.
    j.lines.clear();

    // Unlike d.load, which hands back a Status, this only queues the change. The step below
    // carries it out.
    d.engine().loadScreen("B");
    EXPECT_EQ(d.engine().screenName(), "A") << "a load waits for the end of the frame";
    d.step();
    EXPECT_EQ(d.engine().screenName(), "B");
    // No "kept" entry appears: a survivor is neither disabled nor woken again by the change. The
    // local pointer must not be used from here on.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"local disable", "local destroy"}));
    EXPECT_EQ(d.engine().find("Local"), nullptr);
    EXPECT_EQ(d.engine().findComponent<Tracker>("Zvuk"), &kept);
    EXPECT_TRUE(sound.survivesScreenChange());
    // Taken after the change, so the frame that switched screens doesn't count towards the two
    // resumptions expected next.
    const int before = kept.resumed;
    d.step(2);
    EXPECT_EQ(kept.resumed, before + 2) << "the survivor's routine goes on";
}

TEST_F(ScreenTest, AnElementThatLeavesForTheSurvivorsWhileWakingSkipsNoSibling)
{
    d.engine().screens().add("Three", {.layout = "", .build = [this](Element& root) {
        root.addChild("First").add<Tracker>(j, "first");
        root.addChild("Middle").add<Leaver>(j, "middle");
        root.addChild("Last").add<Tracker>(j, "last"); }, .controller = nullptr});
    ASSERT_TRUE(d.load("Three").ok());
    d.step();
    // Waking follows sibling order, but "middle start" comes last because the element has moved to
    // the survivors, which are served after the screen's own elements.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"first awake", "first enable", "middle awake", "middle enable", "last awake", "last enable", "first start", "last start", "middle start"}));
    EXPECT_TRUE(d.engine().find("Middle")->survivesScreenChange());
}

TEST_F(ScreenTest, BindingFindsReferencesAndAMissingOneStopsTheLoadNamingIt)
{
    ASSERT_TRUE(d.load("A").ok());
    // Loading puts the screen's controller on the root element as a component, which is why it is
    // looked up there.
    auto* controller = d.engine().root().get<Bound>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->panel, d.engine().find("Panel"));
    EXPECT_EQ(controller->picture, d.engine().find("Face")->get<Picture>());

    const base::Status broken = d.load("Broken");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("screen \"Broken\""), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find("element \"Panel/Face\" has no platform::Picture"), std::string::npos)
        << broken.error();
    EXPECT_EQ(d.engine().screenName(), "A") << "the old screen stays";
    // Both bindings fail and both appear in one message, so binding goes on after the first
    // missing reference and reports them together.
    const base::Status empty = d.load("Empty");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "screen \"Empty\": no element \"Panel\", no element \"Panel/Face\"");
    EXPECT_NE(d.engine().find("Local"), nullptr);

    EXPECT_EQ(d.load("Nowhere").error(), "unknown screen \"Nowhere\"");
}

TEST_F(ScreenTest, AFailedDeferredLoadStopsTheEngineWithTheMessage)
{
    ASSERT_TRUE(d.load("A").ok());
    d.engine().loadScreen("Broken");
    // A queued load has no caller to return a Status to. The failure ends run() with 1 instead,
    // and the message is kept in fatalError().
    EXPECT_EQ(d.engine().run(10), 1);
    EXPECT_TRUE(d.engine().quitting());
    EXPECT_NE(d.engine().fatalError().find("Panel/Face"), std::string::npos);
}

TEST(LayoutBinderTest, AComponentsBinderNamesItsElementAndEveryMissingReference)
{
    TestDriver d;
    Element& panel = d.engine().root().addChild("Panel");
    Picture& face = panel.addChild("Face").add<Picture>();
    Element& elsewhere = d.engine().root().addChild("Elsewhere");
    Picture* boundFace = nullptr;
    Element *missing = nullptr, *outside = nullptr, *gone = nullptr;
    Picture* own = nullptr;
    platform::Button* button = nullptr;
    LayoutBinder b(panel);
    b("Face", boundFace);
    b("Nope", missing);
    b.fromScreen("Elsewhere", outside);
    b.fromScreen("Gone", gone);
    b.self(button);
    ASSERT_TRUE(b.failed());
    EXPECT_EQ(b.message(), "element \"Panel\": no element \"Nope\", no element \"Gone\", no platform::Button of its own");
    EXPECT_EQ(boundFace, &face);
    EXPECT_EQ(outside, &elsewhere);
    EXPECT_EQ(missing, nullptr);

    LayoutBinder onFace(face.element());
    onFace.self(own);
    EXPECT_FALSE(onFace.failed());
    EXPECT_EQ(own, &face);
}

// Cannot start: fails with a message, as a component whose layout lacks a name does, or lets an exception
// out, as library code may.
enum class Failure { Reported,
    Thrown };
class FailsWaking : public Tracker {
public:
    FailsWaking(Journal& journal, Failure how) : Tracker(journal, "failing"),
                                                 how_(how) {}
    void awake() override
    {
        Tracker::awake();
        if (how_ == Failure::Thrown) throw std::runtime_error("bad board");
        fail("screen \"Bad\": no element \"dugme\"");
    }

private:
    Failure how_;
};

TEST(FatalErrorTest, AComponentThatCannotWakeStopsTheEngineAndTheShutdownStillRuns)
{
    enum class Load { Now,
        AfterTheFrame };
    const struct {
        Failure how;
        Load load;
        const char* message;
    } cases[] = {
        {Failure::Reported, Load::AfterTheFrame, "screen \"Bad\": no element \"dugme\""},
        {Failure::Reported, Load::Now, "screen \"Bad\": no element \"dugme\""},
        {Failure::Thrown, Load::AfterTheFrame, "unexpected exception: bad board"},
        {Failure::Thrown, Load::Now, "unexpected exception: bad board"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Journal j;
        {
            TestDriver d;
            d.engine().screens().add("Start", {.layout = "", .build = nullptr, .controller = nullptr});
            d.engine().screens().add("Bad", {.layout = "", .build = [&](Element& root) {
                root.addChild("Before").add<Tracker>(j, "before");
                root.addChild("Board").add<FailsWaking>(j, c.how);
                root.addChild("After").add<Tracker>(j, "after"); }, .controller = nullptr});
            ASSERT_TRUE(d.load("Start").ok());
            Element& sound = d.engine().root().addChild("Zvuk");
            sound.add<Tracker>(j, "kept");
            sound.keepAcrossScreens();
            j.lines.clear();
            if (c.load == Load::Now) {
                const base::Status loaded = d.load("Bad");
                ASSERT_FALSE(loaded.ok());
                EXPECT_EQ(loaded.error(), c.message);
                EXPECT_EQ(d.engine().run(10), 1);
            } else {
                d.engine().loadScreen("Bad");
                EXPECT_EQ(d.engine().run(10), 1);
            }
            EXPECT_TRUE(d.engine().quitting());
            EXPECT_EQ(d.engine().fatalError(), c.message);
            // What main does after its loop: the application's end reaches every component still running.
            d.engine().endApplication();
        }
        auto saw = [&](const std::string& line) { return std::find(j.lines.begin(), j.lines.end(), line) != j.lines.end(); };
        EXPECT_TRUE(saw("failing awake"));
        EXPECT_TRUE(saw("kept quit"));
        EXPECT_TRUE(saw("before quit"));
        EXPECT_TRUE(saw("kept destroy")) << "the engine's teardown ends the survivors too";
        if (c.how == Failure::Reported) {
            EXPECT_TRUE(saw("after quit")) << "the screen's other components wake and end normally";
            for (const char* never : {"failing enable", "failing start", "failing quit", "failing disable", "failing destroy"})
                EXPECT_FALSE(saw(never)) << never;
        }
    }
}

TEST_F(ScreenTest, PauseAndResumeReachTheScreenAndTheSurvivorsAndNoFramesRunInBetween)
{
    ASSERT_TRUE(d.load("A").ok());
    Element& kept = d.engine().root().addChild("Kept");
    kept.add<Tracker>(j, "kept");
    kept.keepAcrossScreens();
    Tracker* local = d.engine().findComponent<Tracker>("Local");
    // Lets both Trackers start before the journal is cleared, so no start entry mixes with the
    // pause entries.
    d.step();
    j.lines.clear();
    const double gameBefore = d.engine().time().gameTime();
    const double realBefore = d.engine().time().realTime();
    const int updates = local->updates;
    d.pause();
    d.step(30);
    EXPECT_EQ(local->updates, updates);
    EXPECT_EQ(d.engine().time().gameTime(), gameBefore);
    // Thirty steps of a sixtieth of a second make 0.5 seconds. Real time keeps running during the
    // pause while game time stands still, and the tolerance absorbs rounding from adding up the
    // steps.
    EXPECT_NEAR(d.engine().time().realTime(), realBefore + 0.5, 1e-9);
    d.resume();
    d.step();
    EXPECT_EQ(local->updates, updates + 1);
    // The screen's elements come before the survivors, both when pausing and when resuming.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"local pause", "kept pause", "local resume", "kept resume"}));
}

}  // namespace
}  // namespace platform
