#pragma once
// The engine context: frame loop, time, input, the current screen and the surviving objects, drawing.
//
// One frame: fold input; deliver pointer enter/leave/down/up/click; update every active component; fire due
// timers; advance HTTP requests; resume routines whose waits ended; lateUpdate; draw; then apply a pending
// screen load. Elements destroyed during a phase are removed at the end of that phase. While the
// application is paused no frames run (real time and HTTP requests go on).

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentTypes.h"
#include "platform/Element.h"
#include "platform/Fonts.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "base/Result.h"
#include "platform/Screens.h"
#include "platform/Time.h"

namespace platform {

class SdlBackend;

// Real time: frames paced to the target frame rate by the clock. Stepped: each frame lasts exactly
// 1 / target frame rate and nothing sleeps (tests, --headless).
enum class FrameMode { RealTime,
    Stepped };
// Window: an SDL window. Offscreen: the same drawing into memory (SDL dummy video driver, software
// renderer). None: no drawing at all (logic tests).
enum class DisplayMode { Window,
    Offscreen,
    None };

// How a window is drawn. Automatic: SDL's renderer when it is accelerated (a graphics card), otherwise our
// painter into the window's own pixels (what the offscreen picture gets), which costs a fraction of SDL's
// renderers on the processor. Sdl: SDL's renderer as SDL_RENDER_DRIVER picks it. Painter: ours always.
enum class WindowRenderer { Automatic,
    Sdl,
    Painter };

struct EngineOptions {
    FrameMode frameMode = FrameMode::Stepped;
    DisplayMode display = DisplayMode::None;
    int width = 540;  // screen pixels
    int height = 960;
    std::filesystem::path assets;  // the assets folder (see Resources::locate)
    std::string title = "Tessarion";
    WindowRenderer renderer = WindowRenderer::Automatic;
    // Real time only: the game's clock runs this many times as fast as the wall clock. Frames come as much
    // more often, so each still lasts one frame of game time; a test harness runs two-player matches faster.
    double clockRate = 1;
};

class Engine {
public:
    // The reference canvas: 540 x 960 units, origin at the centre, y up. The screen always shows 960 units
    // from bottom to top; its width in units follows the screen's aspect (less than 540 on a screen taller
    // than 16:9, more on a wider one). Layouts keep their content in the middle 540 and anchor what must
    // reach the sides to the root's edges (Anchors).
    static constexpr float kCanvasWidth = 540;
    static constexpr float kCanvasHeight = 960;

    // Starts SDL (video only when drawing) and SDL_ttf. Fails with one line (no display, no renderer).
    static base::Result<std::unique_ptr<Engine>> create(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    Screens& screens() { return screens_; }
    ComponentTypes& componentTypes() { return componentTypes_; }
    const Resources& resources() const { return resources_; }
    Fonts& fonts() { return *fonts_; }
    const EngineOptions& options() const { return options_; }

    // The current screen's root element (the canvas); children are the screen's top-level elements.
    Element& root() { return *screenRoot_; }
    // The parent of every surviving object.
    Element& survivors() { return *survivors_; }
    // The name of the current screen ("" before the first load).
    const std::string& screenName() const { return screenName_; }

    // The first element named `name` (or path "A/B") in the current screen, then among the surviving objects.
    Element* find(std::string_view name);
    // Every element tagged `tag` in the current screen and the surviving objects.
    std::vector<Element*> findAllByTag(std::string_view tag);
    // The first component of type T on the element named `name`, or nullptr.
    template <class T>
    T* findComponent(std::string_view name)
    {
        Element* e = find(name);
        return e ? e->get<T>() : nullptr;
    }

    // Asks for the screen `name` to be loaded after the current frame. If the load fails the engine stops
    // with fatalError() set.
    void loadScreen(std::string name);
    // Loads the screen `name` now (between frames only): builds its layout, builder and controller, binds the
    // controller, then destroys the old screen except the surviving objects and wakes the new one. On an
    // error before the switch the old screen stays and the message names what is missing; a component of the
    // new screen that fails as it wakes has stopped the engine (stopWithError) and its message is returned.
    base::Status loadScreenNow(std::string_view name);

    // Runs one frame: pollEvents(), frame(), present().
    void step();
    // The platform's events since the last frame into the input queue; quitting, pausing and resuming.
    void pollEvents();
    // One frame of the game (stepped: a fixed time step; real time: the time since the last frame): pointer,
    // updates, timers, routines, lateUpdate, drawing, a pending screen load. While paused only real time goes on.
    void frame();
    // Shows the drawn frame; in real time then waits out the rest of the frame's share of a second.
    void present();
    // Runs frames until quit() or until `maxFrames` frames (0: no limit) have run. Returns 0, or 1 after a
    // fatal error.
    int run(std::int64_t maxFrames = 0);
    // The program's frame loop: each frame is step(), then `afterStep`, until `afterStep` answers false;
    // then `finish`, whose answer is the exit status. On the desktop a loop that returns that answer. In
    // the browser the browser's animation frames each run one frame and this never returns: main's locals
    // live on, and `finish` ends the program.
    int runFrames(std::function<bool()> afterStep, std::function<int()> finish);
    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }
    // Stops the engine on a failure the game cannot go on from: the first message becomes fatalError(), no
    // frame runs after the current one, and the program ends through its normal shutdown (endApplication).
    void stopWithError(std::string message);
    // Why the engine stopped on its own (a failed screen load, a component's fail(), an exception that
    // escaped game code), or empty.
    const std::string& fatalError() const { return fatalError_; }

    // Application lifecycle: components of the current screen and the survivors get onPause / onResume.
    void pause();
    void resume();
    // The application ends: the components of the current screen, then the survivors, get onQuit, once.
    // For the program's last moments (no frame runs after it).
    void endApplication();
    bool paused() const { return paused_; }
    // Keep the screen from dimming or sleeping while the game runs.
    void setNeverSleep(bool neverSleep);
    bool neverSleep() const { return neverSleep_; }

    // What draws the frames: "offscreen", "painter" (ours, in a window) or SDL's renderer's name; "none".
    std::string rendererName() const;
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Screen pixels per canvas unit: screen height / 960.
    float canvasScale() const;
    // The canvas units visible on the screen: 960 high, as wide as the screen's aspect gives.
    Vec2 visibleCanvas() const;
    Vec2 screenToCanvas(Vec2 pixel) const;
    Vec2 canvasToScreen(Vec2 canvas) const;

    // The topmost element that catches the pointer at a canvas point, or nullptr.
    Element* hitTest(Vec2 canvasPoint);
    // The pixels of a drawn frame: RGBA bytes, rows top to bottom.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    // The current state drawn as the last frame showed it (not with DisplayMode::None).
    base::Result<Image> capture();
    // Frames repaint only what changed since the last one; the next one repaints every pixel (after the
    // screen's pixels were lost; tests compare the two).
    void repaintAll();
    // Saves capture() as a PNG.
    base::Status saveScreenshot(const std::filesystem::path& file);

private:
    friend class Element;
    // The browser calls each frame (runFrames): the loop neither blocks nor sleeps there.
#ifdef __EMSCRIPTEN__
    static constexpr bool kBrowserPaced = true;
#else
    static constexpr bool kBrowserPaced = false;
#endif

    friend class Component;
    struct PointerState;

    explicit Engine(EngineOptions options, Resources resources);
    base::Status startDisplay();

    // Component code is running (a phase, a load, a lifecycle call): destroys wait for it to end.
    struct Dispatch {
        explicit Dispatch(Engine& e) : engine(e) { ++engine.dispatchDepth_; }
        ~Dispatch();
        Engine& engine;
    };
    void requestDestroy(Element& element);
    void flushDestroyed();
    bool isLiveRoot(const Element* e) const { return e == screenRoot_.get() || e == survivors_.get(); }
    // Every active component below the roots, in draw order.
    void collectActive(std::vector<Component*>& out);
    void runFrame(double realSeconds);
    void deliverPointer();
    void draw();
    // Draws every active element into the display's target, only what changed where its pixels persist
    // (no present).
    void paintScene();
    void applyPendingLoad();
    base::Status switchScreen(std::string_view name);
    // Runs engine-driven game code. The game's own failures are values, but the standard library and the
    // parsers it uses throw; what escapes stops the engine with its message, so the program still ends
    // through its shutdown.
    template <class Call>
    void guarded(Call call)
    {
        try {
            call();
        } catch (const std::exception& e) {
            stopWithError(std::string("unexpected exception: ") + e.what());
        }
    }
    // The pictures of a screen's active elements, in drawing order: what its first frame draws.
    static std::vector<std::string> shownPictures(const Element& root);
    // Sizes a root to the visible canvas and moves the anchored elements below it to the screen's edges.
    void fitToScreen(Element& root);

    EngineOptions options_;
    Resources resources_;
    Time time_;
    Input input_;
    Screens screens_;
    ComponentTypes componentTypes_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<PointerState> pointer_;
    std::unique_ptr<Element> screenRoot_;
    std::unique_ptr<Element> survivors_;
    std::string screenName_;
    std::string pendingScreen_;
    std::string fatalError_;
    std::vector<Element*> destroyQueue_;
    std::vector<Component*> scratch_;
    int dispatchDepth_ = 0;
    int width_ = 540;
    int height_ = 960;
    bool quitting_ = false;
    bool ended_ = false;
    bool paused_ = false;
    bool neverSleep_ = false;
    double lastFrameStart_ = -1;  // real time: the previous frame's start, -1 after a resume
    double frameDue_ = 0;         // real time: when the next frame is due (Clock seconds)
};

}  // namespace platform
