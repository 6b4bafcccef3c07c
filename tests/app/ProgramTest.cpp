// The tessarion program end to end: headless screenshots, the same in a real window under Xvfb, and the
// one-line errors for bad flags, a missing display and missing assets.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "platform/BuildConfiguration.h"
#include "platform/Random.h"
#include "single/SingleEkrani.h"
#include "support/TestDriver.h"
#include "support/ShippedConfiguration.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string err;
};

// A fresh folder for one test's files.
fs::path scratch(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("tessarion-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs the program through the shell with `prefix` (environment, wrappers) and `args`; stderr is kept.
Outcome runProgram(const std::string& prefix, const std::string& args, const fs::path& dir)
{
    const char* bin = std::getenv("TESSARION_BIN");
    const fs::path program = fs::path(bin ? bin : ".") / "tessarion";
    const fs::path errFile = dir / "stderr.txt";
    const std::string command = prefix + " '" + program.string() + "' " + args + " --data-dir '" + (dir / "data").string() +
        "' >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::ostringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

Png load(const fs::path& file)
{
    Png png;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return png;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return png;
    png.width = rgba->w;
    png.height = rgba->h;
    png.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(png.rgba.data() + static_cast<size_t>(y) * rgba->w * 4, static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return png;
}

// The window's renderer (a GPU one when there is one, SDL's on a software rasterizer here) rasterises the
// edges of shapes and glyphs and rounds blending a little differently from our painter offscreen, so the
// pictures are compared in blocks of 8 x 8 pixels: edge rounding averages out, while a missing, moved or
// recoloured element (even a small letter) still changes its blocks.
void expectSamePicture(const Png& a, const Png& b)
{
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    constexpr int kBlock = 8;
    double total = 0;
    int worstBlock = 0;
    int blocks = 0;
    for (int by = 0; by + kBlock <= a.height; by += kBlock) {
        for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
            for (int c = 0; c < 3; ++c) {
                int sumA = 0, sumB = 0;
                for (int y = by; y < by + kBlock; ++y)
                    for (int x = bx; x < bx + kBlock; ++x) {
                        const size_t i = (static_cast<size_t>(y) * a.width + x) * 4 + c;
                        sumA += a.rgba[i];
                        sumB += b.rgba[i];
                    }
                const int diff = std::abs(sumA - sumB) / (kBlock * kBlock);
                total += diff;
                worstBlock = std::max(worstBlock, diff);
            }
            ++blocks;
        }
    }
    EXPECT_LT(total / (blocks * 3.0), 1.0) << "mean block difference per channel";
    EXPECT_LE(worstBlock, 24) << "largest block difference";
}

TEST(ProgramTest, HeadlessScreenshotHasTheAskedSizeAndShowsSomething)
{
    const fs::path dir = scratch("headless");
    const Outcome r = runProgram("", "--headless --frames 3 --size 1080x1920 --screenshot '" + (dir / "out.png").string() + "'", dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const Png png = load(dir / "out.png");
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    size_t differing = 0;
    for (size_t i = 4; i < png.rgba.size(); i += 4)
        if (std::memcmp(&png.rgba[i], &png.rgba[0], 3) != 0) ++differing;
    EXPECT_GT(differing, png.rgba.size() / 4 / 10) << "at least a tenth of the pixels differ from the first";
    fs::remove_all(dir);
}

TEST(ProgramTest, AWindowUnderXvfbShowsWhatHeadlessShows)
{
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0) << "xvfb-run is missing (Debian package xvfb)";
    const fs::path dir = scratch("xvfb");
    // One seed for both runs: the screen's content may be random (a board).
    const std::string size = "--seed 7 --frames 3 --size 1080x1920 --screenshot ";
    const Outcome headless = runProgram("", "--headless " + size + "'" + (dir / "headless.png").string() + "'", dir);
    ASSERT_EQ(headless.code, 0) << headless.err;
    // SDL unloads the X libraries at exit, so LeakSanitizer can no longer name (or suppress) their own small
    // leaks; leak checking stays on for every other run of the program.
    // The window as it is drawn here (no graphics card: our painter), and by SDL's OpenGL renderer.
    for (const char* renderer : {"", "SDL_RENDER_DRIVER=opengl"}) {
        SCOPED_TRACE(*renderer ? renderer : "automatic");
        const Outcome window = runProgram(std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ") + renderer +
                " xvfb-run -a -s '-screen 0 1280x2048x24'",
            size + "'" + (dir / "window.png").string() + "'", dir);
        ASSERT_EQ(window.code, 0) << window.err;
        expectSamePicture(load(dir / "headless.png"), load(dir / "window.png"));
    }
    fs::remove_all(dir);
}

// A hint's path (vertical strokes among them) drawn in a window by SDL's OpenGL renderer and offscreen by
// our painter. Each side runs in a process of its own (this test again, told by TESSARION_HINT_SHOT what to
// draw where), stepped frame by frame, so both show the same moment of the same board.
TEST(ProgramTest, AHintPathInAWindowShowsWhatHeadlessShows)
{
    if (const char* shot = std::getenv("TESSARION_HINT_SHOT")) {
        const bool window = std::getenv("TESSARION_HINT_WINDOW") != nullptr;
        const base::Status installed = testsupport::installShippedConfiguration();
        ASSERT_TRUE(installed) << installed.error();
        stanje().tabla.jezik = "EN";
        // The first seed whose first word turns up or down at least once.
        for (unsigned seed = 1; seed < 100; ++seed) {
            platform::TestDriver d({.display = window ? platform::DisplayMode::Window : platform::DisplayMode::Offscreen,
                .width = 1080,
                .height = 1920});
            platform::Random::shared().seed(seed);
            SingleEkrani::RegistrujSingle(d.engine());
            ASSERT_TRUE(d.load(ImenaEkrana::Single).ok());
            d.step();
            const std::vector<int>& put = stanje().tabla.putRijeci1;
            bool okomito = false;
            for (size_t i = 1; i < put.size(); ++i) okomito = okomito || std::abs(put[i] - put[i - 1]) == 5;
            if (!okomito) continue;
            d.tap("dugmePomoc");
            d.stepSeconds(2);
            ASSERT_TRUE(d.screenshot(shot).ok());
            return;
        }
        FAIL() << "no seed gives a first word with a vertical step";
    }
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0) << "xvfb-run is missing (Debian package xvfb)";
    const fs::path dir = scratch("hint");
    const std::string self = "'" + fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter=ProgramTest.AHintPath*";
    const std::string headless = "TESSARION_HINT_SHOT='" + (dir / "headless.png").string() + "' " + self;
    ASSERT_EQ(std::system((headless + " >/dev/null").c_str()), 0);
    const std::string window = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_RENDER_DRIVER=opengl TESSARION_HINT_WINDOW=1 "
                               "TESSARION_HINT_SHOT='" +
        (dir / "window.png").string() + "' xvfb-run -a -s '-screen 0 1280x2048x24' " + self;
    ASSERT_EQ(std::system((window + " >/dev/null 2>&1").c_str()), 0);
    expectSamePicture(load(dir / "headless.png"), load(dir / "window.png"));
    fs::remove_all(dir);
}

// SIGTERM ends the program the way a closed window does: the frame loop stops, the ending runs (the last
// frame is saved, what the connections still hold goes out) and the exit is clean; killed by the signal it
// would leave no picture and a status of 143.
TEST(ProgramTest, SigtermEndsTheProgramThroughItsNormalEnding)
{
    const fs::path dir = scratch("sigterm");
    const Outcome r = runProgram("timeout --preserve-status -s TERM 2",
        "--headless --size 270x480 --screenshot '" + (dir / "last.png").string() + "'", dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "last.png"));
    fs::remove_all(dir);
}

TEST(ProgramTest, FailuresAreOneLineAndANonZeroExit)
{
    const fs::path dir = scratch("errors");
    fs::create_directories(dir / "empty-assets");
    struct Case {
        std::string prefix;
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"", "--bogus", 2, "unknown flag --bogus"},
        {"", "--size 10", 2, "--size 10:"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY", "", 1, "no display found; use --headless"},
        // An assets folder without the game's files: the message names the first missing one inside it.
        {"", "--headless --frames 1 --assets '" + (dir / "empty-assets").string() + "'", 1, (dir / "empty-assets/").string()},
        {"", "--headless --frames 1 --assets '" + (dir / "no-such-folder").string() + "'", 1, "assets folder not found"},
        {"", "--headless --frames 1 --screen Nowhere", 1, "unknown screen \"Nowhere\""},
        {"", "--headless --frames 1 --screenshot '" + (dir / "missing" / "x.png").string() + "'", 1, "cannot write"},
    };
    for (const Case& c : cases) {
        const Outcome r = runProgram(c.prefix, c.args, dir);
        EXPECT_EQ(r.code, c.code) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
    fs::remove_all(dir);
}

// The assets with one change to the main menu's layout: the message dialog shown at the start, its button
// renamed, so the dialog's component cannot bind it as it wakes. Everything else links to the real files.
fs::path assetsWithABrokenDialog(const fs::path& dir)
{
    const fs::path real = std::getenv("TESSARION_ASSETS");
    const fs::path copy = dir / "assets";
    fs::create_directories(copy / "layouts");
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "layouts") fs::create_symlink(entry.path(), copy / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "layouts"))
        if (entry.path().filename() != "Main_Menu.json") fs::create_symlink(entry.path(), copy / "layouts" / entry.path().filename());
    std::ifstream in(real / "layouts" / "Main_Menu.json");
    nlohmann::json layout = nlohmann::json::parse(in);
    auto rename = [](auto& self, nlohmann::json& e) -> void {
        if (e["name"] == "dugme") e["name"] = "bezDugmeta";
        if (e.contains("children"))
            for (auto& c : e["children"]) self(self, c);
    };
    auto find = [&](auto& self, nlohmann::json& e) -> void {
        if (e["name"] == "porukaDijalog") {
            e["active"] = true;
            rename(rename, e);
        }
        if (e.contains("children"))
            for (auto& c : e["children"]) self(self, c);
    };
    for (auto& e : layout["elements"]) find(find, e);
    std::ofstream(copy / "layouts" / "Main_Menu.json") << layout.dump();
    return copy;
}

// A component that cannot bind its layout as it wakes ends the run through the fatal path: the normal
// shutdown, exit 1 and one line naming what is missing, not an exception that ends the program at once.
TEST(ProgramTest, AComponentThatCannotWakeEndsTheRunWithOneLine)
{
    const fs::path dir = scratch("broken-dialog");
    const fs::path assets = assetsWithABrokenDialog(dir);
    const Outcome r = runProgram("", "--headless --frames 30 --assets '" + assets.string() + "'", dir);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.err, "tessarion: element \"porukaDijalog\": no element \"dugme\"\n");
    fs::remove_all(dir);
}

}  // namespace
