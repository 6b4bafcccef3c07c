// tessarion-backend: the game's web backend over HTTP/1.1 (cpp-httplib) on one SQLite file.
// The only file that includes the HTTP library, so the rest builds and tests without it.
#include "BackendService.h"
#include "SqliteStorage.h"

#include "common/FlagParser.h"
#include "common/Log.h"
#include "common/ShutdownSignal.h"

#include <httplib.h>
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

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

// The key file holds the key as text; one trailing line break is not part of it.
std::optional<std::string> readKey(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the key file " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string key = text.str();
    if (!key.empty() && key.back() == '\n') key.pop_back();
    if (!key.empty() && key.back() == '\r') key.pop_back();
    if (key.empty()) {
        error = "the key file " + path + " is empty";
        return std::nullopt;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        Log::warn("the key file " + path + " can be read by other users; chmod 600 it");
    }
    return key;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string bind = "127.0.0.1";
    int port = 8390;
    std::string db = "tessarion-backend.sqlite";
    std::string keyFile;
    int threads = static_cast<int>(std::max(16u, 2 * std::thread::hardware_concurrency()));
    int hashOps = 2;
    int hashMemoryKib = 64 * 1024;

    FlagParser flags("tessarion-backend", "The game's web backend: accounts, counters, scores and friends over "
                                          "HTTP GET, stored in SQLite.");
    flags.addString("bind", &bind, "address to listen on");
    flags.addInt("port", &port, "TCP port (0 picks a free one; the chosen port is printed)", 0, 65535);
    flags.addString("db", &db, "SQLite database file (created when missing)");
    flags.addString("key-file", &keyFile, "file holding the request-signing key as text (required)");
    flags.addInt("threads", &threads, "worker threads; each open keep-alive connection holds one", 1, 1024);
    flags.addInt("hash-ops", &hashOps, "argon2id passes per password hash", 1, 64);
    flags.addInt("hash-memory-kib", &hashMemoryKib, "argon2id memory per password hash, in KiB", 8, 4 * 1024 * 1024);
    const auto parsed = flags.parse(argc, argv);
    if (parsed.outcome == FlagOutcome::ShowHelp) {
        std::cout << flags.helpText();
        return 0;
    }
    if (parsed.outcome == FlagOutcome::Error) {
        std::cerr << parsed.error << '\n';
        return 2;
    }
    if (keyFile.empty()) {
        std::cerr << "--key-file is required\n";
        return 2;
    }

    std::string error;
    const auto key = readKey(keyFile, error);
    if (!key) {
        Log::error(error);
        return 1;
    }
    // One reading connection per worker thread, so a request never waits for a connection.
    const auto storage = SqliteStorage::open(db, threads, error);
    if (!storage) {
        Log::error("cannot open the database " + db + ": " + error);
        return 1;
    }
    BackendService service(*storage, *key,
        HashCost{static_cast<unsigned long long>(hashOps),
            static_cast<std::size_t>(hashMemoryKib) * 1024});

    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // A keep-alive connection holds a worker thread while it is open: idle ones are closed after 2 s so
    // that many clients sharing few threads take turns.
    server.set_keep_alive_max_count(10000);
    server.set_keep_alive_timeout(2);
    // Headers and body go out in separate writes; without this, Nagle's algorithm holds the body of a
    // short answer until the client's delayed acknowledgement (tens of milliseconds).
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(4096);
    // Every request is routed here rather than through the library's pattern routes: one comparison
    // of the path instead of a regular expression per script.
    server.set_pre_routing_handler([&](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "GET" && request.method != "HEAD") {
            response.status = 405;
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string_view target = request.target;
        const std::size_t question = target.find('?');
        const std::string_view path = target.substr(0, question);
        const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
        if (path == "/") {
            response.set_content(std::string(landingPage), "text/html; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        auto reply = service.handle(path, query, request.remote_addr);
        if (!reply) {
            response.status = 404;
            Log::info(std::string(path) + " 404");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The query is never logged: it holds signatures and password digests.
        Log::info(std::string(path) + " " + std::string(reply->summary));
        response.set_content(std::move(reply->body), "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });

    if (port == 0)
        port = server.bind_to_any_port(bind);
    else if (!server.bind_to_port(bind, port))
        port = -1;
    if (port <= 0) {
        Log::error("cannot listen on " + bind);
        return 1;
    }
    std::cout << "listening on " << bind << ":" << port << std::endl;
    Log::info("tessarion-backend listening on " + bind + ":" + std::to_string(port) + ", database " + db);

    ShutdownSignal shutdown([&](int) { server.stop(); });
    server.listen_after_bind();
    Log::info("tessarion-backend stopped");
    return 0;
}
