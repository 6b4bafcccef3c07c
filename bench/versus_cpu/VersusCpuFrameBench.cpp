// Fun matches against the computer played by the demo player, headless and drawn offscreen as
// `tessarion --headless` draws: time per frame on the match screen (wall clock and the thread's CPU
// time; median, 99th percentile, worst), how the matches went and the game's own peak memory. The demo player logs in as a guest on
// the real main menu against a local hub and backend and starts each match through the mode picker.
// Usage: versus_cpu_frame_bench [--frames N] [--size WxH] [--level N] [--seed N]
//        (run from the build folder: bin/ holds the servers)
#include "app/GameServices.h"
#include "app/LocalServers.h"
#include "app/ScreenCatalog.h"
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "online/Mec.h"
#include "platform/Audio.h"
#include "platform/BuildConfiguration.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/ValueEncryptor.h"
#include "support/BenchEngine.h"
#include "support/FreePort.h"
#include "support/FrameTimes.h"
#include "support/PeakMemory.h"
#include "versus_cpu/AutoIgracCPU.h"
#include "versus_cpu/MP_VersusCPU.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    long frames = 20000;
    int width = 1080, height = 1920, level = 5;
    unsigned long long seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames"))
            frames = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed"))
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--level"))
            level = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--size") && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            continue;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--size WxH] [--level N] [--seed N]\n", argv[0]);
            return 2;
        }
    }

    platform::EngineOptions o;
    o.frameMode = platform::FrameMode::Stepped;
    o.display = platform::DisplayMode::Offscreen;
    o.width = width;
    o.height = height;
    const unsigned short hubPort = bench::FreePort(), backendPort = bench::FreePort();
    const auto made = bench::startEngine(o, [&](platform::BuildConfiguration& konfiguracija) {
        const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
        konfiguracija.overrideHub({"127.0.0.1", hubPort}, sifra);
        konfiguracija.overrideBackend("http://127.0.0.1:" + std::to_string(backendPort) + "/", sifra);
    });
    if (!made) return 1;
    platform::Engine& engine = *made;
    platform::Random::shared().seed(seed);
    // As at start-up, on a data folder of its own (a fresh install), with local servers as ./play has them.
    const std::filesystem::path podaci =
        std::filesystem::temp_directory_path() / ("versus_cpu_frame_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(podaci);
    platform::DataFolder::use(podaci);
    auto serveri = app::LocalServers::ensure(bench::ProgramsFolder(), podaci);
    if (!serveri) {
        std::fprintf(stderr, "%s\n", serveri.error().c_str());
        return 1;
    }
    app::connectGameServices(engine);
    app::registerScreens(engine, app::Flags{});
    if (auto s = engine.loadScreenNow(ImenaEkrana::GlavniMeni); !s) {
        std::fprintf(stderr, "%s\n", s.error().c_str());
        return 1;
    }
    AutoIgracCPU& igrac = AutoIgracCPU::Pokreni(engine, seed, level);

    std::vector<double> zid, cpu;
    zid.reserve(frames);
    cpu.reserve(frames);
    int runde = 0, napadiRacunara = 0;
    for (long f = 0; f < frames; ++f) {
        const bool mec = engine.screenName() == ImenaEkrana::MPVersusCPU;
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = bench::ThreadCpuMs();
        engine.step();
        const double c1 = bench::ThreadCpuMs();
        const auto t1 = std::chrono::steady_clock::now();
        // The audio keeps a request log for tests; it is not part of a frame's work.
        platform::Audio::shared().clearEvents();
        if (mec) {
            zid.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpu.push_back(c1 - c0);
        }
        if (Mec* m = engine.root().getInChildren<Mec>(); m && m->igraSpremna) {
            auto* vs = dynamic_cast<MP_VersusCPU*>(&m->protivnik());
            if (vs)
                napadiRacunara = std::max(napadiRacunara, 15 - vs->cpu.CPU_brojBombi - vs->cpu.CPU_brojLed - vs->cpu.CPU_brojZemljotres);
            runde = std::max(runde, m->runda);
        }
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
            return 1;
        }
    }
    if (zid.empty()) {
        std::fprintf(stderr, "no frame on the match screen\n");
        return 1;
    }
    std::printf("%ld frames, %zu on the match screen at %dx%d drawn offscreen; strength %d, Fun\n", frames, zid.size(),
        width, height, level);
    std::printf("matches finished %d, rounds in the last match %d, attacks by the player %d, by the computer (last match) %d\n",
        igrac.mecevi(), runde, igrac.napadi(), napadiRacunara);
    bench::PrintTimes("wall per frame", zid);
    bench::PrintTimes("cpu per frame", cpu);
    std::printf("game peak memory (this process, not the servers): %.1f MiB\n", bench::PeakKiB() / 1024.0);
    serveri->reset();
    std::filesystem::remove_all(podaci);
    return 0;
}
