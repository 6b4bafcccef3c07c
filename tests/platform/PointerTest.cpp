// Pointer delivery: enter/leave bubbling, switchable catch flags, clicks, toggles, hit order, back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/PointerHandler.h"
#include "platform/Toggle.h"
#include "support/TestDriver.h"

namespace platform {
namespace {

// Logs "+name" on enter and "-name" on leave into a shared list.
class Watcher : public PointerHandler {
public:
    // The list is held by reference and must outlive the handler. Sharing one list between tiles
    // is what makes the order of their events visible.
    explicit Watcher(std::vector<std::string>& log) : log_(log) {}
    void onPointerEnter() override { log_.push_back("+" + element().name()); }
    void onPointerLeave() override { log_.push_back("-" + element().name()); }

private:
    std::vector<std::string>& log_;
};

// Two tiles side by side, each 100 x 100 with an inner image of 50 x 50, like the board.
struct Board : ::testing::Test {
    TestDriver d;
    std::vector<std::string> log;
    // Shortcuts to elements that live in the engine's tree; null until SetUp() has run.
    Element* tiles[2] = {};
    Element* images[2] = {};

    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            Element& tile = d.engine().root().addChild(std::to_string(i + 1));
            // Positions are centres here: tile 1 covers x from -50 to 50 and tile 2 from 50 to
            // 150. Their images cover -25 to 25 and 75 to 125. The points used in the tests follow
            // from these ranges.
            tile.setPosition({static_cast<float>(i) * 100.0f, 0});
            tile.setSize({100, 100});
            tile.setCatchesPointer(true);
            // Only the tile has a handler, so anything logged while the image catches the pointer
            // has come up from the child.
            tile.add<Watcher>(log);
            Element& image = tile.addChild("Image");
            image.setSize({50, 50});
            tiles[i] = &tile;
            images[i] = &image;
        }
    }
    // Only the inner images catch the pointer, as during a trace.
    void catchOnImages(bool onImages)
    {
        for (int i = 0; i < 2; ++i) {
            tiles[i]->setCatchesPointer(!onImages);
            images[i]->setCatchesPointer(onImages);
        }
    }
};

TEST_F(Board, EnteringTheInnerChildCountsAsEnteringTheParent)
{
    catchOnImages(true);
    // The point is in both tile and image, but only the image catches; the "+1" is therefore heard
    // by the parent of the element that was hit.
    d.moveTo(Vec2{0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"+1"});
    d.moveTo(Vec2{40, 0});  // inside tile 1, outside its image
    EXPECT_EQ(log, (std::vector<std::string>{"+1", "-1"}));
}

TEST_F(Board, SwitchingTheCatchFlagChangesWhatADragEnters)
{
    // (40, 40) is inside the tile, which reaches to 50, but outside its image, which ends at 25.
    d.press(Vec2{40, 40});  // the tile's corner counts before a trace
    EXPECT_EQ(log, std::vector<std::string>{"+1"});
    catchOnImages(true);
    // The pointer does not move here: the frame alone has to test the hit again and notice that
    // the flags have changed.
    d.step();  // the corner is no longer a touch area
    EXPECT_EQ(log, (std::vector<std::string>{"+1", "-1"}));
    d.dragTo(Vec2{60, 40});  // tile 2's corner: not its image
    // At x = 60 the pointer is over tile 2, but its image starts at 75, so nothing new is entered.
    EXPECT_EQ(log.size(), 2u);
    d.dragTo(Vec2{100, 0});  // tile 2's image
    EXPECT_EQ(log.back(), "+2");
    // The flags are switched back before the next frame while the pointer is still over tile 2, so
    // no leave is logged in between. The next point, (140, 40), lies outside the image but inside
    // the tile.
    catchOnImages(false);
    d.release();
    d.moveTo(Vec2{140, 40});
    EXPECT_EQ(log.back(), "+2") << "the whole tile counts again: still over tile 2";
    d.leave();
    EXPECT_EQ(log.back(), "-2");
}

TEST_F(Board, MovingStraightToTheNextTileLeavesBeforeItEnters)
{
    d.press(Vec2{0, 0});
    d.dragTo(Vec2{100, 0});
    // One jump between the tiles gives both events in a single move, and the leave has to come
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"+1", "-1", "+2"}));
}

TEST_F(Board, AHiddenElementNeitherCatchesNorHears)
{
    d.moveTo(Vec2{100, 0});
    // Hidden while the pointer is over it: the log must not gain a "-2".
    tiles[1]->setActive(false);
    d.step();
    EXPECT_EQ(log, (std::vector<std::string>{"+2"})) << "a hidden handler hears nothing";
    EXPECT_EQ(d.engine().hitTest({100, 0}), nullptr);
    tiles[1]->setActive(true);
    d.step();
    EXPECT_EQ(log.back(), "+2");
}

TEST(PointerTest, HitTestTakesTheTopmostAndFollowsRotationAndScale)
{
    TestDriver d;
    Element& root = d.engine().root();
    // Elements added later lie on top of their earlier siblings, so at (0, 0), where both match,
    // the bar wins over this one.
    Element& below = root.addChild("Below");
    below.setSize({200, 200});
    below.setCatchesPointer(true);
    Element& bar = root.addChild("Bar");
    bar.setSize({200, 20});
    // Rotated, the bar covers x from -10 to 10 and y from -100 to 100: (0, 90) hits it, while (50,
    // 0) falls through to the element below.
    bar.setRotation(90);  // now 20 wide, 200 tall
    bar.setCatchesPointer(true);
    Element& scaled = root.addChild("Scaled");
    scaled.setPosition({300, 0});
    scaled.setSize({10, 10});
    // 10 units times 4 is 40, so it covers x from 280 to 320 and y from -20 to 20. (318, 18) is
    // just inside and (323, 0) just outside.
    scaled.setScale({4, 4});
    scaled.setCatchesPointer(true);
    struct Case {
        Vec2 point;
        Element* expected;
    };
    const Case cases[] = {
        {{0, 90}, &bar},
        {{50, 0}, &below},
        {{0, 0}, &bar},
        {{318, 18}, &scaled},
        {{323, 0}, nullptr},
        {{0, 150}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.engine().hitTest(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST(PointerTest, AButtonClicksOnReleaseOverItselfOnlyAndRunsItsActionsInOrder)
{
    TestDriver d;
    Element& e = d.engine().root().addChild("Play");
    e.setSize({100, 50});
    e.setCatchesPointer(true);
    Element& caption = e.addChild("Caption");  // presses on a child reach the button
    caption.setSize({40, 20});
    caption.setCatchesPointer(true);
    Button& b = e.add<Button>();
    std::vector<int> ran;
    b.addAction([&] { ran.push_back(1); });
    b.addAction([&] { ran.push_back(2); });

    // The tap lands on the caption, which catches the pointer itself but has no button; the click
    // has to find the one on its parent.
    d.tap("Caption");
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    d.press("Play");
    d.dragTo(Vec2{300, 300});
    d.release();
    EXPECT_EQ(ran.size(), 2u) << "released elsewhere: no click";
    b.setUsable(false);
    d.tap("Play");
    EXPECT_EQ(ran.size(), 2u) << "not usable";
    b.setUsable(true);
    // Replaces both earlier actions instead of joining them, hence a count of 1 and a single 3
    // added by the next tap.
    b.setAction([&] { ran.push_back(3); });
    EXPECT_EQ(b.actionCount(), 1u);
    d.tap("Play");
    EXPECT_EQ(ran.back(), 3);
    b.clearActions();
    d.tap("Play");
    // Still the 1, 2 and 3 from before: a button without actions can be tapped and does nothing.
    EXPECT_EQ(ran.size(), 3u);
}

TEST(PointerTest, AToggleFlipsShowsItsCheckmarkAndTellsListeners)
{
    TestDriver d;
    Element& e = d.engine().root().addChild("Sound");
    e.setCatchesPointer(true);
    Element& mark = e.addChild("Check");
    Toggle& t = e.add<Toggle>();
    // The mark takes on the toggle's state as soon as it is set, so it is hidden here before any
    // tap.
    t.setCheckmark(&mark);
    EXPECT_FALSE(mark.active());
    std::vector<bool> heard;
    t.addListener([&](bool on) { heard.push_back(on); });
    d.tap("Sound");
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(mark.active());
    t.setOn(true);  // no change, no call
    d.tap("Sound");
    // One call per real change, with the new state: true from the first tap, false from the
    // second, and nothing from setOn(true) between them.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(PointerTest, InputStateAndTheBackKeyLastOneFrame)
{
    TestDriver d;
    Input& in = d.engine().input();
    d.press(Vec2{10, 20});
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 20}));
    // The press lasts for the frame in which it happened; held stays true over later frames until
    // the release.
    d.step();
    EXPECT_FALSE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    d.release();
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    d.back();
    EXPECT_TRUE(in.backPressed());
    d.step();
    EXPECT_FALSE(in.backPressed());
    // A press and release inside one frame still count as both.
    in.queuePointerDown({0, 0});
    in.queuePointerUp({0, 0});
    d.step();
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerReleased());
}

TEST(PointerTest, ScreenAndCanvasCoordinatesRoundTrip)
{
    // 2340 pixels over 960 units gives a scale of 2.4375.
    TestDriver d({DisplayMode::None, 1080, 2340});
    Engine& e = d.engine();
    EXPECT_FLOAT_EQ(e.canvasScale(), 2340 / 960.0f);
    EXPECT_FLOAT_EQ(e.visibleCanvas().y, 960.0f);
    // The screen's origin is its top left corner, with y downwards; the canvas has its origin in
    // the middle, with y upwards. The corner therefore maps to -540 / 2.4375, about -221.54, and
    // 1170 / 2.4375 = 480.
    const Vec2 c = e.screenToCanvas({0, 0});
    EXPECT_FLOAT_EQ(c.x, -540 * 960 / 2340.0f);
    EXPECT_FLOAT_EQ(c.y, 480.0f);
    EXPECT_EQ(e.canvasToScreen(c), (Vec2{0, 0}));
}

}  // namespace
}  // namespace platform
