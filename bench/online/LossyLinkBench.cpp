// Find-to-strike over a bad link: two demo players (tessarion --headless) through a real hub and backend,
// one of them behind a link with a delay each way (vde wirefilter) and a share of its packets dropped both
// ways (nftables), in network namespaces this program makes (as root; tests/online/losa-veza). Prints the
// time from a find on one side to the strike-through of that word on the other, both directions (median,
// p99, worst), from the wall-clock stamps both players print.
// Usage: online_lossy_link_bench [--delay MS] [--loss PERCENT] [--matches N]
//        (TESSARION_BIN and TESSARION_ASSETS as for the tests)
#include "DvaIgraca.h"
#include "LosaVeza.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Dogadjaj {
    int runda = 0, rijec = 0;
    double ms = 0;
};

// The finds ("found") or the opponent's strikes ("opponent struck") a player printed, in order.
std::vector<Dogadjaj> Dogadjaji(const std::string& izlaz, const char* vrsta)
{
    const std::regex linija(std::string("autoplay: round (\\d+) ") + vrsta + " (\\d) at ([0-9.]+)");
    std::vector<Dogadjaj> d;
    for (auto it = std::sregex_iterator(izlaz.begin(), izlaz.end(), linija); it != std::sregex_iterator(); ++it)
        d.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stod((*it)[3])});
    return d;
}

// Each strike on one side paired with the latest find of that round's word on the other before it.
std::vector<double> OdNalaskaDoPrecrtavanja(const std::string& nalazac, const std::string& drugi)
{
    const std::vector<Dogadjaj> nadjene = Dogadjaji(nalazac, "found"), precrtane = Dogadjaji(drugi, "opponent struck");
    std::vector<double> vremena;
    for (const Dogadjaj& p : precrtane) {
        const Dogadjaj* par = nullptr;
        for (const Dogadjaj& n : nadjene)
            if (n.runda == p.runda && n.rijec == p.rijec && n.ms <= p.ms && p.ms - n.ms < 20000) par = &n;
        if (par) vremena.push_back(p.ms - par->ms);
    }
    return vremena;
}

void Ispisi(const char* smjer, std::vector<double> v)
{
    if (v.empty()) {
        std::printf("%s: no finds\n", smjer);
        return;
    }
    std::sort(v.begin(), v.end());
    auto p = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q / 100 * static_cast<double>(v.size())))]; };
    std::printf("%s: %zu finds, median %.0f ms, p99 %.0f ms, worst %.0f ms (goal p99 < 400 ms)\n", smjer, v.size(), p(50),
        p(99), v.back());
}

}  // namespace

int main(int argc, char** argv)
{
    int kasnjenje = 150, gubitak = 5, meceva = 2;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--delay") == 0) kasnjenje = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--loss") == 0) gubitak = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--matches") == 0) meceva = std::max(1, std::atoi(argv[i + 1]));
    }
    dvaigraca::LosaVeza mreza(kasnjenje, gubitak);
    if (!mreza.Spremna()) {
        std::fprintf(stderr, "not run: %s\n", mreza.Greska().c_str());
        return 1;
    }
    dvaigraca::Serveri serveri(dvaigraca::LosaVeza::adresaServera);
    // The demo players' clocks run at the wall clock's pace here, so that the link's delay counts as it would.
    dvaigraca::Igrac a(serveri, "online", 31, {"--clock-rate", "1"});
    dvaigraca::Igrac b(serveri, "online", 47, {"--clock-rate", "1"}, mreza.MrezaIgraca());
    const auto rok = std::chrono::steady_clock::now() + std::chrono::minutes(6 * meceva);
    std::regex gotov("autoplay: match " + std::to_string(meceva) + " (won|lost|interrupted)");
    while (std::chrono::steady_clock::now() < rok &&
        !(std::regex_search(a.Izlaz(), gotov) && std::regex_search(b.Izlaz(), gotov)))
        std::this_thread::sleep_for(1s);
    std::printf("link of the far player: %d ms each way, %d%% of packets lost each way; %d matches\n", kasnjenje,
        gubitak, meceva);
    Ispisi("near find to far strike", OdNalaskaDoPrecrtavanja(a.Izlaz(), b.Izlaz()));
    Ispisi("far find to near strike", OdNalaskaDoPrecrtavanja(b.Izlaz(), a.Izlaz()));
    return 0;
}
