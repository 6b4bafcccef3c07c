// tessarion-backend: the game's web backend over HTTP/1.1 on one SQLite file.
#include "BackendService.h"
#include "BoardChanges.h"
#include "CachingStorage.h"
#include "HttpServer.h"
#include "OpenStorage.h"
#include "Readiness.h"
#include "RequestMetrics.h"
#include "SignatureFailures.h"

#include "base/Result.h"
#include "common/DescriptorLimit.h"
#include "common/FlagParser.h"
#include "common/Log.h"
#include "common/MetricsEndpoint.h"
#include "common/SecretFile.h"
#include "common/ShutdownSignal.h"
#include "common/Tickets.h"

#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace tessarion::backend;
using tessarion::servers::FlagOutcome;
using tessarion::servers::FlagParser;
using tessarion::servers::Log;
using tessarion::servers::ShutdownSignal;

namespace {

// Served at "/": a self-hosted backend can stand in for the game's connectivity probe, which looks
// for this marker near the start of the page.
constexpr std::string_view landingPage =
    "<!DOCTYPE html><html itemscope itemtype=\"https://schema.org/WebPage\"><head><meta charset=\"utf-8\">"
    "<title>Tessarion</title></head><body><h1>Tessarion</h1><p>The game's web backend is running.</p>"
    "</body></html>\n";

// The path and the raw query of a request target.
std::pair<std::string_view, std::string_view> splitTarget(std::string_view target)
{
    const std::size_t question = target.find('?');
    return {target.substr(0, question), question == std::string_view::npos ? std::string_view() : target.substr(question + 1)};
}

HttpAnswer answerOf(std::string_view path, Reply reply)
{
    // The query is never logged: it holds signatures and password digests.
    Log::info(std::string(path) + " " + std::string(reply.summary));
    countRequest(path, reply.summary);
    return HttpAnswer{200, "text/plain; charset=utf-8", std::move(reply.body),
        reply.signatureRefused ? signatureRefusal : reply.sessionRefusal};
}

// "a,b,,c" -> {"a", "b", "c"}
std::vector<std::string> commaList(const std::string& text)
{
    std::vector<std::string> items;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at) items.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return items;
}

}  // namespace

int main(int argc, char** argv)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    HttpServer::Options options;
    options.port = 8390;
    options.loops = static_cast<int>(std::max(1u, cores / 4));
    // Workers mostly wait for the database (a commit, a lock): many of them let many writes share a
    // commit, and cost little while they wait.
    int workers = static_cast<int>(std::max(32u, 4 * cores));
    double requestSeconds = 10;
    std::string db = "tessarion-backend.sqlite";
    std::string keyFile;
    std::string secretFile;
    int hashOps = 2;
    int hashMemoryKib = 19 * 1024;
    int startCoins = static_cast<int>(defaultStartingStock.coins);
    // The start stocks in the order of stockColumns.
    std::array<int, stockColumns.size()> startStocks{};
    for (std::size_t i = 0; i < stockColumns.size(); ++i)
        startStocks[i] = static_cast<int>(defaultStartingStock.*stockColumns[i].field);
    SignUpRules signUps;
    SignUpPace pace;
    std::string trustedProxies;
    std::string allowedOrigins;
    int metricsPort = 0;

    FlagParser flags("tessarion-backend", "The game's web backend: accounts, counters, scores and friends over "
                                          "HTTP GET, stored in SQLite or PostgreSQL.");
    flags.addString("bind", &options.bind, "address to listen on");
    flags.addInt("port", &options.port, "TCP port (0 picks a free one; the chosen port is printed)", 0, 65535);
    flags.addString("db", &db,
        "SQLite database file (created when missing), or a PostgreSQL connection URI (postgresql://...)");
    flags.addString("key-file", &keyFile, "file holding the request-signing key as text (required)");
    flags.addString("secret-file", &secretFile,
        "file holding the secret shared with the hub nodes, which signs tickets (required)");
    flags.addInt("threads", &workers, "worker threads answering requests other than logins and sign-ups", 1, 1024);
    flags.addInt("loops", &options.loops, "event loop threads reading and writing connections (and answering kept leaderboards)", 1, 64);
    flags.addDouble("request-timeout", &requestSeconds,
        "seconds within which a request's line and headers (and a client's taking of an answer) must arrive",
        0.05, 3600);
    flags.addInt("hash-ops", &hashOps, "argon2id passes per password hash", 1, 64);
    flags.addInt("hash-memory-kib", &hashMemoryKib, "argon2id memory per password hash, in KiB", 8, 4 * 1024 * 1024);
    flags.addInt("sign-ups-per-address", &signUps.perAddress, "accounts made from one address in an hour", 1,
        1000000);
    flags.addInt("sign-ups-per-device", &signUps.perDevice, "accounts made for one device identifier in an hour", 1,
        1000000);
    flags.addInt("sign-up-burst", &pace.burst, "sign-ups the whole service takes at once before asking for work", 1,
        1000000);
    flags.addInt("sign-ups-per-minute", &pace.perMinute, "the service's usual sign-up pace, which the burst refills at",
        1, 1000000);
    flags.addInt("sign-up-max-bits", &pace.largestBits, "leading zero bits of the hardest sign-up challenge", 0, 32);
    flags.addInt("start-coins", &startCoins, "coins a new account starts with", 0, 1000000);
    for (std::size_t i = 0; i < stockColumns.size(); ++i)
        flags.addInt(std::string("start-") + stockColumns[i].column, &startStocks[i],
            std::string(stockColumns[i].column) + " a new account starts with", 0, 1000);
    flags.addString("trusted-proxy", &trustedProxies,
        "comma-separated addresses of reverse proxies whose X-Forwarded-For names the client");
    flags.addString("allow-origin", &allowedOrigins,
        "comma-separated origins of web pages allowed to read the answers (CORS), e.g. https://game.example.org");
    flags.addInt("metrics-port", &metricsPort,
        "loopback port for the Prometheus metrics (GET http://127.0.0.1:PORT/metrics); 0: none", 0, 65535);
    const auto parsed = flags.parse(argc, argv);
    if (parsed.outcome == FlagOutcome::ShowHelp) {
        std::cout << flags.helpText();
        return 0;
    }
    if (parsed.outcome == FlagOutcome::Error) {
        std::cerr << parsed.error << '\n';
        return 2;
    }
    if (keyFile.empty() || secretFile.empty()) {
        std::cerr << (keyFile.empty() ? "--key-file" : "--secret-file") << " is required\n";
        return 2;
    }

    const auto key = tessarion::servers::readSecretFile(keyFile);
    const auto secret = tessarion::servers::readSecretFile(secretFile);
    if (!key || !secret) {
        Log::error(!key ? key.error() : secret.error());
        return 1;
    }
    const tessarion::servers::Tickets tickets(*secret);
    options.trustedProxies = commaList(trustedProxies);
    options.allowedOrigins = commaList(allowedOrigins);
    options.limits.requestTime = std::chrono::milliseconds(std::llround(requestSeconds * 1000));

    tessarion::servers::raiseDescriptorLimit();
    // A connection URI may hold a password: it is never logged.
    const std::string dbName = isPostgresUrl(db) ? "PostgreSQL" : db;
    // Logins and sign-ups, which wait for password hashes, have lanes of their own: a flood of either
    // never holds up the other requests, and sign-ups get at most half the hashing, so logins go on
    // during a sign-up flood.
    const int hashes = PasswordHasher::concurrentHashes();
    options.lanes = {workers, hashes, std::max(1, hashes / 2)};
    options.laneOf = [](std::string_view target) -> std::size_t {
        const std::string_view path = target.substr(0, target.find('?'));
        if (path == "/getDataNovi.php") return 1;
        if (path == "/addNewUser.php") return 2;
        return 0;
    };
    // One database connection per worker thread, so a request never waits for a connection.
    const auto storage = openStorage(db, workers + hashes + std::max(1, hashes / 2));
    if (!storage) {
        Log::error("cannot open the database " + dbName + ": " + storage.error());
        return 1;
    }
    // Nodes that share a database share the counts too, so a lock set through one holds on all.
    MemoryLimitStore localCounts;
    LimitStore* const sharedCounts = (*storage)->sharedLimits();
    LimitStore& limitCounts = sharedCounts ? *sharedCounts : localCounts;
    LoginLimiter limiter(limitCounts, LoginRules{}, signUps);
    SignUpGate gate(limitCounts, tickets, pace);
    // Leaderboards are kept in memory and answered on the event loops. On a shared database the nodes
    // announce their leaderboard writes to each other, and the kept boards follow them.
    CachingStorage store(**storage, isPostgresUrl(db));
    std::optional<BoardChanges> changes;
    if (isPostgresUrl(db)) {
        BoardChanges::Listener listener{
            [&store](const BoardChanges::Change& change) { store.changedElsewhere(change); },
            [&store] { store.missedChanges(); },
            [&store] { store.followingChanges(); },
        };
        changes.emplace(db, std::move(listener));
        store.announceTo(*changes);
    }
    KnownLogins known(store, tickets, &BackendService::systemUnixSeconds);
    Counters startingStock{.coins = startCoins};
    for (std::size_t i = 0; i < stockColumns.size(); ++i) startingStock.*stockColumns[i].field = startStocks[i];
    BackendService service(store, *key, *secret,
        HashCost{static_cast<unsigned long long>(hashOps), static_cast<std::size_t>(hashMemoryKib) * 1024},
        startingStock,
        limiter, gate, known);

    const Readiness readiness(store);
    const auto handler = [&](std::string_view target, const std::string& address) {
        const auto [path, query] = splitTarget(target);
        if (path == "/") return HttpAnswer{200, "text/html; charset=utf-8", std::string(landingPage)};
        if (path == Readiness::path) return readiness.answer();
        auto reply = service.handle(path, query, address);
        if (!reply) {
            Log::info(std::string(path) + " 404");
            countRequest("other", "404");
            return HttpAnswer{404, "text/plain; charset=utf-8", {}};
        }
        return answerOf(path, std::move(*reply));
    };
    options.atOnce = [&](std::string_view target, const std::string& address) -> std::optional<HttpAnswer> {
        const auto [path, query] = splitTarget(target);
        auto reply = service.answerAtOnce(path, query, address);
        if (!reply) return std::nullopt;
        return answerOf(path, std::move(*reply));
    };
    HttpServer server(options, handler);
    if (const auto error = server.listen()) {
        Log::error("cannot listen on " + options.bind + ":" + std::to_string(options.port) + ": " + error.message());
        return 1;
    }
    std::unique_ptr<tessarion::servers::MetricsEndpoint> metrics;
    if (metricsPort != 0) {
        auto opened = tessarion::servers::MetricsEndpoint::open(metricsPort);
        if (!opened) {
            Log::error(opened.error());
            return 1;
        }
        metrics = std::move(*opened);
        Log::info("metrics on 127.0.0.1:" + std::to_string(metrics->port()));
    }
    std::cout << "listening on " << options.bind << ":" << server.port() << std::endl;
    Log::info("tessarion-backend listening on " + options.bind + ":" + std::to_string(server.port()) + ", database " + dbName);

    ShutdownSignal shutdown([&](int) { server.stop(); });
    server.run();
    Log::info("tessarion-backend stopped");
    return 0;
}
