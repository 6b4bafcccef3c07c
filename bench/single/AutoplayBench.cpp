// Single player played by the demo player, headless, frame by frame: CPU time per frame (median, 99th
// percentile, worst) and memory (peak, and resident size at the start of each level, which should stay
// flat). Usage: single_autoplay_bench [--frames N] [--draw WxH] [--window WxH] [--renderer auto|sdl|painter]
//                                     [--seed N] [--clear-audio-log 1]
//   --draw WxH draws every frame offscreen at that size (what --headless does); without it nothing is drawn.
//   --window WxH plays in a window at 60 frames a second, drawn as --renderer says (SDL_RENDER_DRIVER picks
//   SDL's renderer); CPU per frame is then the whole process's (renderer threads too) from one frame's
//   start to the next, and the frame rate held is printed.
//   --clear-audio-log 1 empties the platform audio's request log (kept for tests) after every frame, to
//   tell its growth apart from the game's.
#include "core/ImenaEkrana.h"
#include "core/Stanje.h"
#include "platform/Audio.h"
#include "platform/BuildConfiguration.h"
#include "platform/Engine.h"
#include "support/BenchEngine.h"
#include "support/PeakMemory.h"
#include "platform/Random.h"
#include "single/AutoIgrac.h"
#include "single/Single.h"
#include "social/DrustvoEkrani.h"
#include "shell/ShellEkrani.h"
#include "single/SingleEkrani.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <tuple>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Live heap bytes of the C++ allocations (new minus delete), to tell a leak from allocator slack in RSS.
namespace {
std::atomic<long long> zivo{0};
}
void* operator new(std::size_t n)
{
    auto* p = static_cast<std::size_t*>(std::malloc(n + sizeof(std::max_align_t)));
    if (!p)
        throw std::bad_alloc();
    *p = n;
    zivo += static_cast<long long>(n);
    return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}
void operator delete(void* p) noexcept
{
    if (!p)
        return;
    auto* poc = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
    zivo -= static_cast<long long>(*poc);
    std::free(poc);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

double CpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Resident set size in KiB, from /proc/self/statm.
long RssKb()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv)
{
    long frames = 10000;
    int width = 540, height = 960;
    bool draw = false;
    bool window = false;
    auto renderer = platform::WindowRenderer::Automatic;
    bool clearAudioLog = false;
    unsigned long long seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames"))
            frames = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed"))
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--clear-audio-log"))
            clearAudioLog = std::atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--draw") && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            draw = true;
        else if (!std::strcmp(argv[i], "--window") && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            window = true;
        else if (!std::strcmp(argv[i], "--renderer") && !std::strcmp(argv[i + 1], "sdl"))
            renderer = platform::WindowRenderer::Sdl;
        else if (!std::strcmp(argv[i], "--renderer") && !std::strcmp(argv[i + 1], "painter"))
            renderer = platform::WindowRenderer::Painter;
        else if (!std::strcmp(argv[i], "--renderer") && !std::strcmp(argv[i + 1], "auto"))
            renderer = platform::WindowRenderer::Automatic;
        else {
            std::fprintf(stderr,
                "usage: %s [--frames N] [--draw WxH] [--window WxH] [--renderer auto|sdl|painter] [--seed N] "
                "[--clear-audio-log 1]\n",
                argv[0]);
            return 2;
        }
    }

    platform::EngineOptions o;
    o.frameMode = window ? platform::FrameMode::RealTime : platform::FrameMode::Stepped;
    o.display = window ? platform::DisplayMode::Window
        : draw         ? platform::DisplayMode::Offscreen
                       : platform::DisplayMode::None;
    o.renderer = renderer;
    o.width = width;
    o.height = height;
    const auto made = bench::startEngine(o);
    if (!made) return 1;
    platform::Engine& engine = *made;
    platform::Random::shared().seed(seed);

    SingleEkrani::RegistrujSingle(engine);
    ShellEkrani::RegistrujGlavniMeni(engine);
    DrustvoEkrani::RegistrujKomponente(engine);
    if (auto s = engine.loadScreenNow(ImenaEkrana::Single); !s) {
        std::fprintf(stderr, "%s\n", s.error().c_str());
        return 1;
    }
    AutoIgrac& igrac = AutoIgrac::Pokreni(engine, seed);

    std::vector<double> ms;
    ms.reserve(frames);
    // In a window: process CPU and wall time from each frame's start to the next one's.
    const clockid_t cpuClock = window ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID;
    std::vector<double> intervals;
    intervals.reserve(frames);
    double wallStart = CpuMs(CLOCK_MONOTONIC);
    double wallLast = wallStart;
    std::vector<std::tuple<int, long, long long>> nivoi;  // level, RSS at its start, live heap bytes
    int nivo = 0, igre = 1;
    for (long f = 0; f < frames; ++f) {
        const double t0 = CpuMs(cpuClock);
        engine.step();
        if (window) {
            // The time slept to the next frame belongs to this frame: renderer threads may work meanwhile.
            ms.push_back(CpuMs(cpuClock) - t0);
            const double now = CpuMs(CLOCK_MONOTONIC);
            intervals.push_back(now - wallLast);
            wallLast = now;
        } else {
            ms.push_back(CpuMs(cpuClock) - t0);
        }
        if (clearAudioLog)
            platform::Audio::shared().clearEvents();
        Single* single = engine.root().getInChildren<Single>();
        if (single && single->nivo != nivo) {
            if (single->nivo < nivo) ++igre;
            nivo = single->nivo;
            nivoi.emplace_back(nivo, RssKb(), zivo.load());
        }
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
            return 1;
        }
    }

    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string how = window ? size + " in a window drawn by " + engine.rendererName()
        : draw                     ? size + " drawn offscreen"
                                   : "not drawn";
    std::printf("frames %zu (%s), games %d, words found %d, deliberate mistakes %d\n", ms.size(), how.c_str(), igre,
        igrac.pogodjeno(), igrac.greske());
    if (window) {
        const double seconds = (wallLast - wallStart) / 1000;
        const long late = std::count_if(intervals.begin(), intervals.end(), [](double v) { return v > 1000.0 / 60 * 1.5; });
        std::printf("frame rate %.1f per second; frames later than 25 ms: %ld; frame interval p99 %.2f ms\n",
            static_cast<double>(intervals.size()) / seconds, late, Percentile(intervals, 0.99));
    }
    std::printf("cpu per frame: median %.4f ms, p99 %.4f ms, max %.4f ms\n", Percentile(ms, 0.5), Percentile(ms, 0.99),
        *std::max_element(ms.begin(), ms.end()));
    std::printf("peak memory %ld KiB; at level starts, resident KiB / live C++ heap bytes:\n", bench::PeakKiB());
    for (auto [n, kb, heap] : nivoi)
        std::printf("  L%d %ld / %lld\n", n, kb, heap);
    return 0;
}
