// The backend's stores without the HTTP layer: many threads calling one Storage at once, as the
// request workers do, so that what the database costs is seen apart from the rest of a request.
// Prints one line per operation: "OPERATION calls/s p50_ms p99_ms".
// Usage: storage_load --db FILE_OR_URL [--threads N] [--seconds S] [--players N] [--ops score,counters,board]
//        (the players Igrac1 .. IgracN are created when missing)
#include "backend/OpenStorage.h"
#include "backend/Storage.h"
#include "servers/backend/StoreSessions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace tessarion::backend;

namespace {

struct Settings {
    std::string db;
    int threads = 64;
    int seconds = 5;
    int players = 100;
    std::string ops = ",score,counters,board,";  // the operations to measure
};

std::string playerName(int i) { return "Igrac" + std::to_string(i); }

// Runs call(player) on every thread, each on random players, for the settings' seconds; prints the
// rate and the latencies. False when a call failed.
bool measure(const char* label, const Settings& settings, const std::function<bool(int player)>& call)
{
    if (settings.ops.find("," + std::string(label) + ",") == std::string::npos) return true;
    std::atomic<bool> failed{false};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(settings.threads));
    const Clock::time_point end = Clock::now() + std::chrono::seconds(settings.seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < settings.threads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
            std::uniform_int_distribution<int> player(1, settings.players);
            auto& mine = latencies[static_cast<std::size_t>(t)];
            while (Clock::now() < end && !failed) {
                const Clock::time_point start = Clock::now();
                if (!call(player(random))) failed = true;
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<double> all;
    for (const auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
    if (failed || all.empty()) {
        std::fprintf(stderr, "%s: a call failed\n", label);
        return false;
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double share) { return all[static_cast<std::size_t>(share * static_cast<double>(all.size() - 1))]; };
    std::printf("%s %.0f %.3f %.3f\n", label, static_cast<double>(all.size()) / settings.seconds, at(0.5), at(0.99));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--db")
            settings.db = value;
        else if (flag == "--threads")
            settings.threads = std::atoi(value.c_str());
        else if (flag == "--seconds")
            settings.seconds = std::atoi(value.c_str());
        else if (flag == "--players")
            settings.players = std::atoi(value.c_str());
        else if (flag == "--ops")
            settings.ops = "," + value + ",";
    }
    if (settings.db.empty() || settings.threads < 1 || settings.seconds < 1 || settings.players < 1) {
        std::fprintf(stderr,
            "usage: storage_load --db FILE_OR_URL [--threads N] [--seconds S] [--players N] [--ops score,counters,board]\n");
        return 2;
    }
    // One connection per thread, as the backend opens one per worker.
    auto opened = openStorage(settings.db, settings.threads);
    if (!opened) {
        std::fprintf(stderr, "cannot open the store: %s\n", opened.error().c_str());
        return 1;
    }
    Storage& store = **opened;
    const std::int64_t now = std::time(nullptr);
    for (int i = 1; i <= settings.players; ++i) {
        if (store.createAccount(playerName(i), "hash", "device" + std::to_string(i), now, {}) == Creation::Failed) return 1;
    }
    // Each write carries its session's use, as the backend's do.
    tessarion::backend::test::StoreSessions sessions(store, now);

    const bool ok =
        measure("score", settings,
            [&](int player) {
                return store.addScore(sessions.use(playerName(player)), Board::Single, "en", player * 10, player % 20 + 1,
                           std::time(nullptr)) == Change::Done;
            }) &&
        measure("counters", settings,
            [&](int player) {
                return store.saveCounters(sessions.use(playerName(player)), Counters{player, 1, 2, 3, 4, 5, player}) == Change::Done;
            }) &&
        measure("board", settings, [&](int player) {
            const auto ranking = store.ranking(Board::Single, "en", Period::AllTime, 0, playerName(player));
            return ranking && ranking->own;
        });
    return ok ? 0 : 1;
}
