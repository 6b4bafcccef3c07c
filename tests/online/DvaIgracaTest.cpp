// Two tessarion processes, headless, each with the online demo player, against a real tessarion-hub on a
// loopback port: they find each other, play a whole match and go back to the main menu.
#include "HubTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One demo player process; its standard output goes to a file that the test reads.
class Igrac {
public:
    Igrac(const std::string& mod, int seed, unsigned short port, const fs::path& dir)
        : izlaz_(dir / ("igrac" + std::to_string(seed) + ".txt"))
    {
        const fs::path program = fs::path(std::getenv("TESSARION_BIN")) / "tessarion";
        const std::string data = (dir / ("data" + std::to_string(seed))).string();
        const std::string hub = "127.0.0.1:" + std::to_string(port);
        const std::string autoplay = "--autoplay=" + mod;
        const std::string s = std::to_string(seed);
        pid_ = fork();
        if (pid_ == 0) {
            std::freopen(izlaz_.c_str(), "w", stdout);
            std::freopen((izlaz_.string() + ".err").c_str(), "w", stderr);
            execl(program.c_str(), "tessarion", "--headless", "--assets", std::getenv("TESSARION_ASSETS"),
                autoplay.c_str(), "--seed", s.c_str(), "--hub", hub.c_str(), "--data-dir", data.c_str(), nullptr);
            _exit(127);
        }
    }
    ~Igrac()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string Izlaz() const
    {
        std::ifstream in(izlaz_);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    fs::path izlaz_;
    pid_t pid_ = -1;
};

struct Mec {
    bool pobijedio = false;
    int ja = 0, on = 0, ispalio = 0, primio = 0;
};

// The first match a player's output reports.
std::optional<Mec> PrviMec(const std::string& izlaz)
{
    static const std::regex linija(
        "autoplay: match 1 (won|lost) (\\d+):(\\d+), attacks fired (\\d+) received (\\d+)");
    std::smatch m;
    if (!std::regex_search(izlaz, m, linija))
        return std::nullopt;
    return Mec{m[1] == "won", std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
}

// Plays one match between two demo players of mode `mod`; both back on the main menu afterwards.
std::pair<Mec, Mec> OdigrajMec(const std::string& mod)
{
    hubtest::HubProcess hub;
    const fs::path dir = fs::temp_directory_path() / ("tessarion-dva-" + mod + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Igrac a(mod, 101, hub.port(), dir), b(mod, 202, hub.port(), dir);
    // A match of three to five rounds at a human pace takes one to three minutes.
    const auto rok = std::chrono::steady_clock::now() + 300s;
    auto gotovo = [](const std::string& izlaz) { return izlaz.find("autoplay: main menu") != std::string::npos; };
    while (std::chrono::steady_clock::now() < rok && !(gotovo(a.Izlaz()) && gotovo(b.Izlaz())))
        std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(gotovo(a.Izlaz()) && gotovo(b.Izlaz())) << "A:\n"
                                                        << a.Izlaz() << "\nB:\n"
                                                        << b.Izlaz();
    const std::optional<Mec> ma = PrviMec(a.Izlaz()), mb = PrviMec(b.Izlaz());
    if (!ma || !mb) {
        ADD_FAILURE() << "no match reported";
        return {};
    }
    return {*ma, *mb};
}

TEST(DvaIgraca, ClassicMatchToThreeWinsAndBackToTheMenu)
{
    const auto [a, b] = OdigrajMec("online");
    EXPECT_NE(a.pobijedio, b.pobijedio) << "one winner";
    const Mec& pobjednik = a.pobijedio ? a : b;
    const Mec& gubitnik = a.pobijedio ? b : a;
    EXPECT_EQ(pobjednik.ja, 3);
    EXPECT_EQ(gubitnik.on, 3);
    // Both saw the same score.
    EXPECT_EQ(pobjednik.on, gubitnik.ja);
    EXPECT_EQ(a.ispalio + b.ispalio, 0) << "no attacks in a classic match";
}

TEST(DvaIgraca, FunMatchAttacksReachTheOtherBoard)
{
    const auto [a, b] = OdigrajMec("online-fun");
    EXPECT_NE(a.pobijedio, b.pobijedio);
    EXPECT_GT(a.ispalio + b.ispalio, 0);
    // Every attack fired reaches the other board, unless that player had already found all three words.
    EXPECT_GT(a.primio + b.primio, 0);
    EXPECT_LE(b.primio, a.ispalio);
    EXPECT_LE(a.primio, b.ispalio);
}

}  // namespace
