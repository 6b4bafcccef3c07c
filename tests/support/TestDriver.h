#pragma once
// The headless test driver: runs the engine in stepped mode and plays a screen like a player would.
//
//   TestDriver d;                          // no drawing; TestDriver({DisplayMode::Offscreen}) draws
//   d.engine().screens().add("Single", {...});
//   ASSERT_TRUE(d.load("Single").ok());
//   d.press("7"); d.dragTo("8"); d.release();   // each pointer action is one frame
//   d.stepSeconds(1.5);
//   EXPECT_EQ(d.labelText("rijec1Txt"), "KUĆA");
// Anything the driver cannot find throws std::runtime_error naming it, so the test fails with that line.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Label.h"

namespace platform {

class TestDriver {
public:
    struct Options {
        DisplayMode display = DisplayMode::None;
        int width = 540;
        int height = 960;
        std::filesystem::path assets = {};  // empty: $TESSARION_ASSETS, as CTest sets it
    };

    TestDriver() : TestDriver(Options{}) {}
    explicit TestDriver(Options options);

    Engine& engine() { return *engine_; }
    // Loads a screen now (between frames); the error names what is missing.
    base::Status load(std::string_view screen);
    // Runs `n` frames of 1 / target frame rate each; throws when one of them stops the engine with a fatal
    // error (a component's fail(), an escaped exception).
    void step(int n = 1);
    // Runs as many frames as `seconds` of real time take (rounded up).
    void stepSeconds(double seconds);

    // The element named `name` (or path "A/B"); throws when there is none.
    Element& element(std::string_view name);
    // The plain text (markup removed) of the label on the element named `name`; throws if there is none.
    std::string labelText(std::string_view name);
    Label& label(std::string_view name);

    // Pointer actions, one frame each. Points are canvas units; names aim at the element's centre.
    void moveTo(Vec2 point);
    void moveTo(std::string_view name);
    void press(Vec2 point);
    void press(std::string_view name);
    void dragTo(Vec2 point);
    void dragTo(std::string_view name);
    void release();
    // Press and release on the same spot: two frames.
    void tap(std::string_view name);
    // The pointer leaves the screen (a lifted finger): one frame.
    void leave();
    // The back key: one frame.
    void back();

    void pause() { engine_->pause(); }
    void resume() { engine_->resume(); }

    // Saves the current frame as PNG (needs DisplayMode::Offscreen).
    base::Status screenshot(const std::filesystem::path& file) { return engine_->saveScreenshot(file); }

private:
    Vec2 centreOf(std::string_view name);

    std::unique_ptr<Engine> engine_;
};

}  // namespace platform
