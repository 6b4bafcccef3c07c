// Online matches between two demo players through a real tessarion-hub on loopback: this process plays
// "MP_Classic" drawn offscreen at 1080 x 1920, paced to 60 frames a second as a phone would be, against a
// second `tessarion --headless --autoplay=online` process drawing at the same size. Prints the time from a
// find on one side to the strike-through of that word on the other (both directions; median, p99, worst),
// the time per frame on the match screen (wall clock and the thread's CPU time; median, p99, worst) and the
// peak memory of each game process.
// Usage: online_match_bench [--seconds N] [--size WxH]   (run from the build folder: bin/ holds the programs)
#include "app/Flags.h"
#include "app/GameServices.h"
#include "app/ScreenCatalog.h"
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "online/AutoIgracOnline.h"
#include "online/Mec.h"
#include "platform/Audio.h"
#include "platform/BuildConfiguration.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "support/BenchEngine.h"
#include "platform/ValueEncryptor.h"
#include "support/FrameTimes.h"
#include "support/FreePort.h"
#include "support/PeakMemory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

pid_t Pokreni(const std::vector<std::string>& args, const std::string& izlaz)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(izlaz.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

std::string Procitaj(const std::string& datoteka)
{
    std::ifstream in(datoteka);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// (match, round, word) -> wall-clock ms of a find, or of the opponent's strike, from demo player lines.
using Dogadjaji = std::map<std::tuple<int, int, int>, double>;
void Citaj(const std::string& tekst, Dogadjaji& nadjeno, Dogadjaji& precrtano)
{
    static const std::regex linija("autoplay: round (\\d+) (found|opponent struck) (\\d) at ([0-9.]+)");
    std::istringstream in(tekst);
    int mec = 0;
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (l.starts_with("autoplay: match ") && l.find(" starts") != std::string::npos)
            ++mec;
        else if (std::regex_search(l, m, linija))
            ((m[2] == "found") ? nadjeno : precrtano).emplace(std::make_tuple(mec, std::stoi(m[1]), std::stoi(m[3])), std::stod(m[4]));
    }
}

void Razlike(const Dogadjaji& nadjeno, const Dogadjaji& precrtano, std::vector<double>& ms)
{
    for (const auto& [kljuc, t] : nadjeno)
        if (auto p = precrtano.find(kljuc); p != precrtano.end())
            ms.push_back(p->second - t);
}

}  // namespace

int main(int argc, char** argv)
{
    int sekundi = 240, width = 1080, height = 1920;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            sekundi = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--size") && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            continue;
        else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--size WxH]\n", argv[0]);
            return 2;
        }
    }
    const std::string bin = bench::ProgramsFolder().string();
    const std::string tmp = "/tmp/online_match_bench_" + std::to_string(getpid());
    const int port = bench::FreePort();
    // The hub signs and checks tickets with a secret of its own; any one does for a bench.
    const std::string secret = tmp + "_secret.key";
    {
        std::ofstream out(secret);
        std::random_device random;
        char hex[9];
        for (int i = 0; i < 8; ++i) {
            std::snprintf(hex, sizeof hex, "%08x", random());
            out << hex;
        }
    }
    std::filesystem::permissions(secret, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const pid_t hub = Pokreni({bin + "/tessarion-hub", "--port", std::to_string(port), "--secret-file",
                                  secret},
        tmp + "_hub.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    platform::EngineOptions o;
    o.frameMode = platform::FrameMode::Stepped;
    o.display = platform::DisplayMode::Offscreen;
    o.width = width;
    o.height = height;
    const auto made = bench::startEngine(o, [&](platform::BuildConfiguration& konfiguracija) {
        konfiguracija.overrideHub({"127.0.0.1", static_cast<unsigned short>(port)}, platform::ValueEncryptor::build());
    });
    if (!made) return 1;
    platform::Engine& engine = *made;
    // As at start-up, on a data folder of its own: the start values, the hub's sending component and the rest
    // of the game's wiring.
    std::filesystem::create_directories(tmp + "_own");
    platform::DataFolder::use(tmp + "_own");
    app::connectGameServices(engine);
    // Every screen as the game registers them; the demo player is added below.
    app::registerScreens(engine, app::Flags{});
    if (auto s = engine.loadScreenNow(ImenaEkrana::GlavniMeni); !s) {
        std::fprintf(stderr, "%s\n", s.error().c_str());
        return 1;
    }
    const pid_t peer = Pokreni({bin + "/tessarion", "--headless", "--assets", engine.resources().root().string(),
                                   "--autoplay=online", "--seed", "202", "--hub", "127.0.0.1:" + std::to_string(port), "--size",
                                   std::to_string(width) + "x" + std::to_string(height),
                                   "--data-dir", tmp + "_peer"},
        tmp + "_peer.txt");
    AutoIgracOnline::Pokreni(engine, 101, 1);

    // This process's demo player lines go to a file while the matches run.
    std::fflush(stdout);
    const int konzola = dup(1);
    const int fd = open((tmp + "_own.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);

    std::vector<double> zid, cpu;
    const auto korak = std::chrono::microseconds(1000000 / 60);
    auto sljedeci = std::chrono::steady_clock::now();
    const auto kraj = sljedeci + std::chrono::seconds(sekundi);
    while (std::chrono::steady_clock::now() < kraj) {
        const bool mec = engine.screenName() == ImenaEkrana::MPClassic;
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = bench::ThreadCpuMs();
        engine.step();
        const double c1 = bench::ThreadCpuMs();
        const auto t1 = std::chrono::steady_clock::now();
        platform::Audio::shared().clearEvents();
        if (mec) {
            zid.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpu.push_back(c1 - c0);
        }
        // Paced like a phone's display: the next frame starts 1/60 s after this one did.
        sljedeci += korak;
        std::this_thread::sleep_until(sljedeci);
    }
    std::fflush(stdout);
    dup2(konzola, 1);
    // Read while it still runs: the game process alone, without the hub.
    const long peerPeak = bench::PeakKiB(peer);
    kill(peer, SIGTERM);
    kill(hub, SIGTERM);
    waitpid(peer, nullptr, 0);
    waitpid(hub, nullptr, 0);

    const std::string ja = Procitaj(tmp + "_own.txt"), on = Procitaj(tmp + "_peer.txt");
    Dogadjaji mojeNadjeno, mojePrecrtano, njegovoNadjeno, njegovoPrecrtano;
    Citaj(ja, mojeNadjeno, mojePrecrtano);
    Citaj(on, njegovoNadjeno, njegovoPrecrtano);
    std::vector<double> doPoteza;
    Razlike(mojeNadjeno, njegovoPrecrtano, doPoteza);
    Razlike(njegovoNadjeno, mojePrecrtano, doPoteza);
    const auto mecevi = [](const std::string& t) {
        static const std::regex kraj("autoplay: match \\d+ (won|lost)");
        return static_cast<std::size_t>(std::distance(std::sregex_iterator(t.begin(), t.end(), kraj), std::sregex_iterator()));
    };
    std::printf("%d s of online Classic play at %dx%d (this side drawn offscreen), matches finished: %zu here, %zu by the peer\n",
        sekundi, width, height, mecevi(ja), mecevi(on));
    bench::PrintTimes("find to strike-through on the other side", doPoteza);
    bench::PrintTimes("frame wall time on the match screen", zid);
    bench::PrintTimes("frame cpu time on the match screen", cpu);
    std::printf("game peak memory: the peer process %.1f MiB, this process %.1f MiB (the hub apart)\n",
        peerPeak / 1024.0, bench::PeakKiB() / 1024.0);
    // BENCH_KEEP keeps the three logs and the peer's data folder for a look.
    if (std::getenv("BENCH_KEEP")) {
        std::printf("logs kept under %s_*\n", tmp.c_str());
        return 0;
    }
    for (const char* d : {"_own.txt", "_peer.txt", "_hub.txt", "_secret.key"})
        std::remove((tmp + d).c_str());
    std::system(("rm -rf '" + tmp + "_peer' '" + tmp + "_own'").c_str());
    return 0;
}
