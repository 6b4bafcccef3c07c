// One full frame of a board-like screen (about 150 elements): input, pointer delivery, updates, timers,
// routines and offscreen drawing (what --headless does: the painter writes into the surface's pixels), and
// the same frame without drawing, which is the engine's own share. Prints the CPU time per frame and the
// process's peak memory.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/PointerHandler.h"
#include "support/Folders.h"
#include "support/PeakMemory.h"

namespace {

using namespace platform;

// Counts enters like the tile touch detector does.
class TileTouch : public PointerHandler {
public:
    void onPointerEnter() override { ++entered; }
    void onPointerLeave() override { --entered; }
    int entered = 0;
};

// A screen controller's usual work: a clock label, a repeating poll and a blinking routine.
class Clock : public Component {
public:
    Label* time = nullptr;
    Element* blink = nullptr;
    int frames = 0;
    void start() override
    {
        every(0.02, 0.02, [this] { ++polls; });
        startRoutine(blinking());
    }
    void update() override
    {
        if (++frames % 10 == 0) time->setText("<color=yellow>" + std::to_string(frames / 10 % 60) + "</color> s");
    }
    Routine blinking()
    {
        while (true) {
            blink->setAlpha(blink->alpha() > 0.5f ? 0.3f : 1.0f);
            co_await seconds(0.05);
        }
    }
    int polls = 0;
};

void buildBoard(Engine& engine)
{
    Element& root = engine.root();
    root.addChild("Background").setSize({540, 1400});
    root.children().back()->add<Picture>(Color{0.08f, 0.12f, 0.18f, 1});
    Element& header = root.addChild("Header");
    header.setPosition({0, 400});
    header.setSize({540, 120});
    header.add<Picture>(Color{1, 1, 1, 0.1f}, "", 20);
    for (int i = 0; i < 3; ++i) {
        Element& word = header.addChild("rijec" + std::to_string(i + 1) + "Txt");
        word.setPosition({0, 40.0f - 40.0f * i});
        word.setSize({500, 40});
        word.add<Label>("<color=yellow><size=36>KU</size></color><color=#00ffffff>ĆICA</color>", 30);
        Element& strike = word.addChild("Crta");
        strike.setSize({120, 4});
        strike.add<Picture>(Color{1, 0, 0, 1});
    }
    Element& board = root.addChild("slovaCanvas");
    board.setPosition({0, -80});
    board.setSize({500, 500});
    const char* letters = "ABCČĆDĐEFGHIJKLMNOPRSŠTUŽ";
    std::string all(letters);
    for (int k = 1; k <= 25; ++k) {
        const int r = (k - 1) / 5, c = (k - 1) % 5;
        Element& tile = board.addChild(std::to_string(k));
        tile.setPosition({-192.0f + 96.0f * c, 192.0f - 96.0f * r});
        tile.setSize({88, 88});
        tile.setCatchesPointer(true);
        tile.add<Picture>(Color{1, 1, 1, 1}, "", 14);
        tile.add<TileTouch>();
        tile.addChild("Image").setSize({56, 56});
        tile.addChild("Text").add<Label>(std::string(1, static_cast<char>('A' + k - 1)), 46, Color{0.1f, 0.1f, 0.2f, 1});
        tile.addChild("Shadow").add<Picture>(Color{0, 0, 0, 0.1f}, "", 14);
    }
    for (int i = 0; i < 6; ++i) {
        Element& line = board.addChild("Line" + std::to_string(i));
        line.stretchBetween({-192.0f + 96.0f * i / 2, 192}, {-96.0f + 96.0f * i / 2, 96}, 12);
        line.add<Picture>(Color{1, 0.6f, 0, 0.8f}, "", 6);
    }
    Element& buttons = root.addChild("Buttons");
    buttons.setPosition({0, -400});
    for (int i = 0; i < 4; ++i) {
        Element& b = buttons.addChild("Dugme" + std::to_string(i));
        b.setPosition({-180.0f + 120.0f * i, 0});
        b.setSize({100, 70});
        b.setCatchesPointer(true);
        b.add<Picture>(Color{0.2f, 0.5f, 1, 1}, "", 16);
        b.add<Button>().addAction([] {});
        b.addChild("Caption").add<Label>("<b>" + std::to_string(i) + "</b>", 28);
    }
    // Hidden panels, as a screen keeps them (pause, exit confirmation, results).
    for (int p = 0; p < 4; ++p) {
        Element& panel = root.addChild("Panel" + std::to_string(p));
        panel.setActive(false);
        panel.setSize({480, 600});
        panel.add<Picture>(Color{0, 0, 0, 0.8f}, "", 30);
        for (int i = 0; i < 4; ++i) panel.addChild("Text" + std::to_string(i)).add<Label>("Pauza", 30);
    }
    Element& clockText = root.addChild("vrijemeTxt");
    clockText.setPosition({0, 460});
    clockText.setSize({200, 40});
    Clock& clock = root.add<Clock>();
    clock.time = &clockText.add<Label>("60", 34);
    clock.blink = board.child("13");
}

int countElements(const Element& e)
{
    int n = 1;
    for (const auto& c : e.children()) n += countElements(*c);
    return n;
}

// Arguments: drawing (1 offscreen, 0 none), width, height.
void BM_Frame(benchmark::State& state)
{
    EngineOptions options;
    options.display = state.range(0) ? DisplayMode::Offscreen : DisplayMode::None;
    options.width = static_cast<int>(state.range(1));
    options.height = static_cast<int>(state.range(2));
    options.assets = bench::AssetsFolder();
    auto engine = Engine::create(options);
    if (!engine) {
        state.SkipWithError(engine.error().c_str());
        return;
    }
    Engine& e = **engine;
    buildBoard(e);
    for (int i = 0; i < 120; ++i) e.step();  // warm caches as a running game would have them
    int frame = 0;
    for (auto _ : state) {
        // The finger wanders over the board, so hover changes and hit tests run every frame.
        const int k = frame++ % 25;
        e.input().queuePointerMove({-192.0f + 96.0f * (k % 5), 112.0f - 96.0f * (k / 5)});
        e.step();
    }
    state.counters["elements"] = countElements(e.root());
    state.counters["peak_MB"] = static_cast<double>(bench::PeakKiB()) / 1024.0;
}
BENCHMARK(BM_Frame)->Args({0, 540, 960})->Args({1, 540, 960})->Args({1, 1080, 1920})->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
