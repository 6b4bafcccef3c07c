// From starting the game process to its first frame shown: `tessarion --first-frame-time` prints the
// steady clock's reading once its first frame is presented, and the time read here just before the start is
// taken from it. Each case runs N times, offscreen (--headless) or in a window (--window; under xvfb-run
// without a desktop): a first start on an empty data folder, a later start on the folder a run left, and a
// start straight on the single player screen. Prints median, minimum and maximum per case.
// Usage: first_frame_bench [--runs N] [--size WxH] [--window]   (run from the build folder: bin/ holds the game)
#include "support/Folders.h"
#include "support/FrameTimes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double SteadyMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts the game with `args`, reads its stdout up to the first-frame line and lets it finish (it quits after
// a few frames). The milliseconds from the start to that frame, or a negative number when no such line came
// within 20 s (the process is then killed); `text` gets what it printed up to then.
double OneStart(const std::vector<std::string>& args, std::string& text)
{
    int out[2];
    if (pipe(out) != 0) return -1;
    const double start = SteadyMs();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its warnings (no sound device under xvfb-run) come along, to be shown if it fails.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    text.clear();
    double shown = -1;
    const double deadline = start + 20000;
    for (;;) {
        const std::size_t at = text.find("first frame shown at ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            shown = std::atof(text.c_str() + at + std::strlen("first frame shown at ")) - start;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int left = static_cast<int>(deadline - SteadyMs());
        if (left <= 0 || poll(&p, 1, left) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (shown < 0) kill(pid, SIGKILL);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return shown;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 15, width = 1080, height = 1920;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window"))
            window = true;
        else if (i + 1 < argc && !std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--size") && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2)
            continue;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--size WxH] [--window]\n", argv[0]);
            return 2;
        }
    }
    const std::string game = (bench::ProgramsFolder() / "tessarion").string();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("first_frame_bench_" + std::to_string(getpid()));
    const std::vector<std::string> common = {game, "--assets", bench::AssetsFolder().string(), "--size",
        std::to_string(width) + "x" + std::to_string(height), "--frames", "3", "--first-frame-time", "--data-dir",
        data.string()};
    struct Case {
        const char* name;
        bool fresh;  // an empty data folder every time
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {"first start (empty data folder)", true, {}},
        {"later start (the folder of an earlier run)", false, {}},
        {"straight to single player", false, {"--screen", "Single"}},
    };
    std::printf("process start to the first frame shown, %dx%d %s, %d runs each\n", width, height,
        window ? "in a window" : "offscreen (--headless)", runs);
    for (const Case& c : cases) {
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r) {
            if (c.fresh) std::filesystem::remove_all(data);
            std::vector<std::string> args = common;
            if (!window) args.push_back("--headless");
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            std::string printed;
            const double t = OneStart(args, printed);
            if (t < 0) {
                std::fprintf(stderr, "%s: the game showed no first frame (%s):\n%s\n", c.name, game.c_str(), printed.c_str());
                std::filesystem::remove_all(data);
                return 1;
            }
            ms.push_back(t);
        }
        bench::PrintTimes(c.name, ms);
    }
    std::filesystem::remove_all(data);
    return 0;
}
