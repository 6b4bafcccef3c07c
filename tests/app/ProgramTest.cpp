// The tessarion program end to end: headless screenshots, the same in a real window under Xvfb, and the
// one-line errors for bad flags, a missing display and missing assets.
#include <gtest/gtest.h>

#include <asio.hpp>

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
    const Outcome window = runProgram("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x2048x24'", size + "'" + (dir / "window.png").string() + "'", dir);
    ASSERT_EQ(window.code, 0) << window.err;
    const Png a = load(dir / "headless.png");
    const Png b = load(dir / "window.png");
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    // The window's renderer (a GPU one when there is one) rasterises the edges of shapes and glyphs and rounds
    // blending a little differently from the software renderer offscreen, so the pictures are compared
    // in blocks of 8 x 8 pixels: edge rounding averages out, while a missing, moved or recoloured element
    // (even a small letter) still changes its blocks.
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
    fs::remove_all(dir);
}

// As ./play runs it on a machine where nothing listens: the game brings up a hub and a backend, the demo
// player picks English, logs in as a guest by typing on the keyboard and plays; the servers stop with it.
TEST(ProgramTest, LocalServersComeUpAndTheDemoPlayerLogsInAsAGuest)
{
    const fs::path dir = scratch("local");
    const auto freePort = [] {
        asio::io_context io;
        asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        return a.local_endpoint().port();
    };
    const int hub = freePort(), backend = freePort();
    const Outcome r = runProgram("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"",
        "--local-servers --headless --autoplay --frames 420 --hub 127.0.0.1:" + std::to_string(hub) + " --backend http://127.0.0.1:" +
            std::to_string(backend) + "/",
        dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto read = [](const fs::path& f) {
        std::ifstream in(f);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string hubLog = read(dir / "data" / "servers" / "hub.log");
    EXPECT_NE(hubLog.find("listening on 127.0.0.1:" + std::to_string(hub)), std::string::npos) << hubLog;
    EXPECT_NE(hubLog.find("shutting down (1 clients)"), std::string::npos) << "the guest's presence connection: " << hubLog;
    EXPECT_TRUE(fs::exists(dir / "data" / "servers" / "tessarion.db"));
    const std::string prefs = read(dir / "data" / "preferences.json");
    EXPECT_NE(prefs.find("\"GostIme\": \"Robo\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"jezik\": \"EN\""), std::string::npos) << prefs;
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

}  // namespace
