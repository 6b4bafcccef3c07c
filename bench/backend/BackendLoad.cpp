// Attacks and bursts against tessarion-backend on loopback, with honest clients measured alongside:
//   slowloris     honest leaderboard reads, quiet and then with thousands of connections trickling
//                 their request a byte at a time (reopened whenever the server closes them)
//   login-burst   many logins sent at the same moment, each on its own connection
//   signup-flood  honest logins while flooders from many addresses create accounts as fast as they can
// Prints latencies (median, p99, in ms) and counts; exits 1 when an honest answer is wrong or missing.
// Usage: backend_load MODE --port P --key-file FILE [--slow N] [--seconds S] [--logins N] [--flooders N]
//        (logins are of the account Igrac1 with password "lozinka", which the caller creates)
// And two modes that prepare the private writes wrk replays:
//   sessions      opens a session for each of Igrac1 .. IgracN (password "lozinka") and writes
//                 "player token" lines to the --out file
//   signed-paths  writes --count score or counters paths of those sessions, sequence numbers from
//                 --first on, split into --parts files <out>.0, <out>.1, ... for as many wrk threads,
//                 each session's paths in one of them (see SignedPaths.h); needs no server
// Usage: backend_load sessions --port P --key-file FILE --players N --out FILE
//        backend_load signed-paths --key-file FILE --sessions FILE --kind score|counters --first N
//                     --count N [--parts N] --out FILE
#include "SignedPaths.h"

#include "backend/Signature.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tessarion::backend::Signature;
using tessarion::bench::BenchSession;
using tessarion::bench::SignedPaths;
using tessarion::bench::WriteKind;

namespace {

struct Settings {
    std::string mode;
    int port = 0;
    std::string key;
    int slow = 10000;
    int seconds = 10;
    int logins = 64;
    int flooders = 64;
    int players = 100;
    int parts = 1;
    std::string out;
    std::string sessions;
    std::string kind;
    long long first = 1;
    long long count = 0;
};

// A blocking loopback connection from a chosen source address, with a deadline on every answer.
class Connection {
public:
    Connection(int port, const std::string& source = "127.0.0.1", bool blocking = true)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0;
        const int connected = ok_ ? connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) : -1;
        ok_ = ok_ && (connected == 0 || (!blocking && errno == EINPROGRESS));
    }
    ~Connection()
    {
        if (fd_ >= 0) close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return ok_; }

    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return ok_ = false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // The body of the next answer (its Content-Length), or nothing on a failure or after 10 s.
    std::optional<std::string> answer()
    {
        const auto end = Clock::now() + 10s;
        while (ok_) {
            const std::size_t headerEnd = buffer_.find("\r\n\r\n");
            const std::size_t lengthAt = buffer_.find("Content-Length: ");
            if (headerEnd != std::string::npos && lengthAt != std::string::npos && lengthAt < headerEnd) {
                const std::size_t bodyEnd = headerEnd + 4 + std::stoul(buffer_.substr(lengthAt + 16));
                if (buffer_.size() >= bodyEnd) {
                    std::string body = buffer_.substr(headerEnd + 4, bodyEnd - headerEnd - 4);
                    buffer_.erase(0, bodyEnd);
                    return body;
                }
            }
            pollfd ready{fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
            char chunk[16384];
            const ssize_t count = recv(fd_, chunk, sizeof chunk, 0);
            if (count <= 0) break;
            buffer_.append(chunk, static_cast<std::size_t>(count));
        }
        ok_ = false;
        return std::nullopt;
    }

    // Sends a GET and waits for its answer's body.
    std::optional<std::string> get(const std::string& target)
    {
        if (!send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return std::nullopt;
        return answer();
    }

private:
    int fd_ = -1;
    bool ok_ = false;
    std::string buffer_;
};

// Latencies in milliseconds, gathered from several threads.
class Latencies {
public:
    void add(double ms)
    {
        const std::lock_guard lock(mutex_);
        values_.push_back(ms);
    }
    std::size_t count() const { return values_.size(); }
    double quantile(double q)
    {
        const std::lock_guard lock(mutex_);
        if (values_.empty()) return 0;
        std::sort(values_.begin(), values_.end());
        return values_[std::min(values_.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values_.size())))];
    }

private:
    std::mutex mutex_;
    std::vector<double> values_;
};

// The loopback address prefix followed by 1 + n % 250 ("127.0.3." and 7 give "127.0.3.8").
std::string loopback(const char* prefix, std::size_t n)
{
    return std::string(prefix).append(std::to_string(1 + n % 250));
}

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

std::atomic<int> wrongAnswers{0};

void print(const std::string& what, Latencies& latencies)
{
    std::printf("%-44s %8zu requests  median %8.2f ms  p99 %8.2f ms\n", what.c_str(), latencies.count(),
        latencies.quantile(0.5), latencies.quantile(0.99));
}

std::string loginTarget(const Signature& signature)
{
    const std::string digest = signature.sign("lozinka");
    return "/getDataNovi.php?ID=Igrac1&Sif=" + digest + "&H=" + signature.sign("Igrac1" + digest);
}

bool isLoginData(const std::optional<std::string>& body)
{
    return body && std::count(body->begin(), body->end(), '|') == 7;
}

// Honest keep-alive clients reading the leaderboard, one request after another, for a while.
void honestReads(int port, Clock::duration length, Latencies& latencies)
{
    const std::string target = "/getPoeni.php?ID=Igrac50&T=s&P=u&Jz=en";
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i) {
        clients.emplace_back([&] {
            auto connection = std::make_unique<Connection>(port);
            const auto end = Clock::now() + length;
            while (Clock::now() < end) {
                const auto start = Clock::now();
                const auto body = connection->get(target);
                if (!body || body->find("#100#") == std::string::npos) {
                    ++wrongAnswers;
                    connection = std::make_unique<Connection>(port);
                    continue;
                }
                latencies.add(msSince(start));
            }
        });
    }
    for (auto& client : clients) client.join();
}

int slowloris(const Settings& settings)
{
    const auto phase = std::chrono::seconds(settings.seconds);
    Latencies quiet;
    honestReads(settings.port, phase, quiet);
    print("leaderboard reads, quiet", quiet);

    // The attackers: each connection gets a byte about every second and is reopened when closed.
    std::atomic<bool> done{false};
    std::atomic<long> reopened{0};
    std::atomic<int> open{0};
    std::thread attacker([&] {
        std::vector<std::unique_ptr<Connection>> slow;
        const std::string start = "GET /getPoeni.php?ID=";
        for (int i = 0; i < settings.slow && !done; ++i) {
            slow.push_back(std::make_unique<Connection>(settings.port, loopback("127.0.3.", i), false));
        }
        std::this_thread::sleep_for(200ms);
        for (auto& connection : slow) connection->send(start);
        open = static_cast<int>(slow.size());
        while (!done) {
            const auto roundStart = Clock::now();
            for (std::size_t i = 0; i < slow.size() && !done; ++i) {
                if (!slow[i]->send("a")) {
                    slow[i] = std::make_unique<Connection>(settings.port, loopback("127.0.3.", i), false);
                    ++reopened;
                }
            }
            std::this_thread::sleep_until(roundStart + 1s);
        }
    });
    const auto waitEnd = Clock::now() + 30s;
    while (open == 0 && Clock::now() < waitEnd) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(1s);
    Latencies attacked;
    honestReads(settings.port, phase, attacked);
    done = true;
    attacker.join();
    print("leaderboard reads, " + std::to_string(open.load()) + " slow connections", attacked);
    std::printf("slow connections reopened after the server closed them: %ld\n", reopened.load());
    std::printf("p99 under attack / quiet: %.2f (goal: at most 2)\n", attacked.quantile(0.99) / quiet.quantile(0.99));
    return 0;
}

int loginBurst(const Settings& settings)
{
    const Signature signature(settings.key);
    const std::string target = loginTarget(signature);
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < settings.logins; ++i) connections.push_back(std::make_unique<Connection>(settings.port));
    Latencies latencies;
    std::atomic<bool> go{false};
    std::vector<std::thread> clients;
    for (auto& connection : connections) {
        clients.emplace_back([&, connection = connection.get()] {
            while (!go) std::this_thread::yield();
            const auto start = Clock::now();
            const auto body = connection->get(target);
            if (!isLoginData(body)) ++wrongAnswers;
            latencies.add(msSince(start));
        });
    }
    go = true;
    for (auto& client : clients) client.join();
    print("burst of " + std::to_string(settings.logins) + " simultaneous logins", latencies);
    std::printf("slowest login of the burst: %.1f ms (goal: p99 under 1000 ms)\n", latencies.quantile(1.0));
    return 0;
}

int signUpFlood(const Settings& settings)
{
    const Signature signature(settings.key);
    std::atomic<bool> done{false};
    std::atomic<int> created{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> flooders;
    for (int f = 0; f < settings.flooders; ++f) {
        flooders.emplace_back([&, f] {
            // Each flooder from an address of its own, each account for a device of its own.
            auto current = std::make_unique<Connection>(settings.port, loopback("127.0.1.", static_cast<std::size_t>(f)));
            const std::string digest = signature.sign("lozinka");
            for (int n = 0; !done; ++n) {
                const std::string name = std::string("F").append(std::to_string(f)).append("x").append(std::to_string(n));
                const auto body = current->get("/addNewUser.php?ID=" + name + "&Sif=" + digest + "&dID=fd" + name +
                    "&H=" + signature.sign(name + digest));
                if (!body) {
                    current = std::make_unique<Connection>(settings.port, loopback("127.0.1.", static_cast<std::size_t>(f)));
                    continue;
                }
                ++(*body == "OK" ? created : refused);
            }
        });
    }
    Latencies honest;
    std::vector<std::thread> players;
    const std::string target = loginTarget(signature);
    for (int p = 0; p < 4; ++p) {
        players.emplace_back([&, p] {
            const auto end = Clock::now() + std::chrono::seconds(settings.seconds);
            while (Clock::now() < end) {
                Connection connection(settings.port, loopback("127.0.2.", static_cast<std::size_t>(p)));
                const auto start = Clock::now();
                if (!isLoginData(connection.get(target))) ++wrongAnswers;
                honest.add(msSince(start));
                std::this_thread::sleep_for(100ms);
            }
        });
    }
    for (auto& player : players) player.join();
    done = true;
    for (auto& flooder : flooders) flooder.join();
    print("honest logins during a sign-up flood from " + std::to_string(settings.flooders) + " addresses", honest);
    std::printf("flood: %d accounts made, %d refused (goal: honest p99 under 1000 ms)\n", created.load(), refused.load());
    return 0;
}

// Opens the players' sessions, several logins at a time (each is a full password check).
int openSessions(const Settings& settings)
{
    const Signature signature(settings.key);
    const std::string digest = signature.sign("lozinka");
    std::vector<BenchSession> sessions(static_cast<std::size_t>(std::max(settings.players, 0)));
    std::atomic<int> next{0};
    std::vector<std::thread> openers;
    for (int t = 0; t < 8; ++t) {
        openers.emplace_back([&] {
            Connection connection(settings.port);
            for (int at = next++; at < settings.players; at = next++) {
                const int player = at + 1;
                const std::string name = tessarion::bench::benchPlayerName(player);
                const auto body = connection.get("/getSesija.php?ID=" + name + "&Sif=" + digest + "&dID=dev" +
                    std::to_string(player) + "&H=" + signature.sign(name + digest));
                if (!body || body->size() != 64) {
                    ++wrongAnswers;
                    return;
                }
                sessions[static_cast<std::size_t>(at)] = BenchSession{player, *body};
            }
        });
    }
    for (auto& opener : openers) opener.join();
    if (wrongAnswers > 0) return 1;
    std::ofstream out(settings.out);
    SignedPaths::save(sessions, out);
    return out.flush() ? 0 : 1;
}

int writeSignedPaths(const Settings& settings)
{
    std::ifstream in(settings.sessions);
    auto sessions = SignedPaths::read(in);
    if (sessions.empty() || (settings.kind != "score" && settings.kind != "counters") || settings.first < 1 ||
        settings.count < 1 || settings.parts < 1) {
        std::cerr << "signed-paths: no sessions read, or a bad --kind, --first, --count or --parts\n";
        return 2;
    }
    const Signature signature(settings.key);
    std::vector<std::ofstream> files;
    std::vector<std::ostream*> parts;
    for (int part = 0; part < settings.parts; ++part) files.emplace_back(settings.out + "." + std::to_string(part));
    for (auto& file : files) parts.push_back(&file);
    SignedPaths(signature, std::move(sessions))
        .write(settings.kind == "score" ? WriteKind::Score : WriteKind::Counters, settings.first, settings.count, parts);
    for (auto& file : files) {
        if (!file.flush()) return 1;
    }
    return 0;
}

bool parse(int argc, char** argv, Settings& settings)
{
    if (argc < 2) return false;
    settings.mode = argv[1];
    std::map<std::string, int*> numbers{{"--port", &settings.port}, {"--slow", &settings.slow},
        {"--seconds", &settings.seconds}, {"--logins", &settings.logins}, {"--flooders", &settings.flooders},
        {"--players", &settings.players}, {"--parts", &settings.parts}};
    std::map<std::string, long long*> large{{"--first", &settings.first}, {"--count", &settings.count}};
    std::map<std::string, std::string*> texts{
        {"--out", &settings.out}, {"--sessions", &settings.sessions}, {"--kind", &settings.kind}};
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--key-file") {
            std::ifstream file(argv[i + 1]);
            std::getline(file, settings.key);
        } else if (numbers.count(flag)) {
            *numbers[flag] = std::atoi(argv[i + 1]);
        } else if (large.count(flag)) {
            *large[flag] = std::atoll(argv[i + 1]);
        } else if (texts.count(flag)) {
            *texts[flag] = argv[i + 1];
        } else {
            return false;
        }
    }
    if (settings.key.empty()) return false;
    if (settings.mode == "signed-paths") return !settings.out.empty() && !settings.sessions.empty();
    if (settings.mode == "sessions" && settings.out.empty()) return false;
    return settings.port > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::cerr << "usage: backend_load slowloris|login-burst|signup-flood --port P --key-file FILE [--slow N] "
                     "[--seconds S] [--logins N] [--flooders N]\n"
                     "       backend_load sessions --port P --key-file FILE --players N --out FILE\n"
                     "       backend_load signed-paths --key-file FILE --sessions FILE --kind score|counters "
                     "--first N --count N [--parts N] --out FILE\n";
        return 2;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    int status = 2;
    if (settings.mode == "slowloris") status = slowloris(settings);
    if (settings.mode == "login-burst") status = loginBurst(settings);
    if (settings.mode == "signup-flood") status = signUpFlood(settings);
    if (settings.mode == "sessions") status = openSessions(settings);
    if (settings.mode == "signed-paths") status = writeSignedPaths(settings);
    if (wrongAnswers > 0) {
        std::printf("WRONG OR MISSING ANSWERS: %d\n", wrongAnswers.load());
        return 1;
    }
    return status;
}
