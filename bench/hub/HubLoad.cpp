// hub_load: drives one publish/subscribe server (tessarion-hub or redis-server) over loopback and prints
// its figures as key=value pairs for bench/hub/run. Modes:
//   fanout  1 publisher, N subscribers, payloads of S bytes: publish and delivered message rates
//   latency 1 publisher, 1 subscriber, a fixed rate: p50/p99/p99.9 of publish-to-delivery time
//   idle    C subscribed connections left idle: the server's resident memory per connection
#include "PubSubWire.h"

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace hubbench;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    Peer peer = Peer::Hub;
    std::string mode = "fanout";
    unsigned short port = 0;
    int subscribers = 1;
    int size = 128;
    long messages = 100000;
    int rate = 1000;
    double seconds = 5;
    int connections = 10000;
    int serverPid = 0;
};

[[noreturn]] void fail(const std::string& why)
{
    std::cerr << "hub_load: " << why << '\n';
    std::exit(1);
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--peer")
            o.peer = value == "redis" ? Peer::Redis : Peer::Hub;
        else if (key == "--mode")
            o.mode = value;
        else if (key == "--port")
            o.port = static_cast<unsigned short>(std::stoi(value));
        else if (key == "--subscribers")
            o.subscribers = std::stoi(value);
        else if (key == "--size")
            o.size = std::stoi(value);
        else if (key == "--messages")
            o.messages = std::stol(value);
        else if (key == "--rate")
            o.rate = std::stoi(value);
        else if (key == "--seconds")
            o.seconds = std::stod(value);
        else if (key == "--connections")
            o.connections = std::stoi(value);
        else if (key == "--server-pid")
            o.serverPid = std::stoi(value);
        else
            fail("unknown flag " + key);
    }
    if (o.port == 0)
        fail("--port is required");
    return o;
}

long residentKiB(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    fail("cannot read the memory of process " + std::to_string(pid));
}

std::int64_t nowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// One connection whose incoming stream is read on an io_context thread.
struct Connection {
    Connection(asio::io_context& io, Peer peer) : socket(io),
                                                  cutter(peer) {}

    void readLoop()
    {
        socket.async_read_some(asio::buffer(buffer), [this](const std::error_code& error, std::size_t n) {
            if (error)
                return;
            cutter.feed(
                std::string_view(buffer.data(), n),
                [this](std::string_view payload) {
                    if (recordLatency) {
                        // The payload's text after its prefix starts with the send time in nanoseconds.
                        std::string_view digits = payload.substr(prefixLength);
                        std::int64_t sent = std::atoll(std::string(digits.substr(0, digits.find('|'))).c_str());
                        latencies.push_back(nowNanos() - sent);
                    }
                    delivered.fetch_add(1, std::memory_order_relaxed);
                },
                [this] { others.fetch_add(1, std::memory_order_relaxed); });
            readLoop();
        });
    }

    asio::ip::tcp::socket socket;
    MessageCutter cutter;
    std::array<char, 64 * 1024> buffer{};
    std::atomic<long> delivered{0};
    std::atomic<long> others{0};
    bool recordLatency = false;
    std::size_t prefixLength = 0;
    std::vector<std::int64_t> latencies;
};

// Reader threads, each with its own io_context; connections are spread over them.
class Readers {
public:
    explicit Readers(int threads)
    {
        for (int i = 0; i < threads; ++i) {
            contexts_.push_back(std::make_unique<asio::io_context>(1));
            guards_.emplace_back(asio::make_work_guard(*contexts_.back()));
        }
    }
    ~Readers() { stop(); }

    asio::io_context& next() { return *contexts_[next_++ % contexts_.size()]; }
    void start()
    {
        for (auto& io : contexts_)
            threads_.emplace_back([&io = *io] { io.run(); });
    }
    void stop()
    {
        guards_.clear();
        for (auto& io : contexts_)
            io->stop();
        for (auto& t : threads_)
            t.join();
        threads_.clear();
    }

private:
    std::vector<std::unique_ptr<asio::io_context>> contexts_;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
    std::vector<std::thread> threads_;
    std::size_t next_ = 0;
};

// Subscribers subscribe; a publisher subscribes only on the hub, where publishing needs a channel (a
// subscribed Redis connection may not publish).
enum class Role { Subscriber,
    Publisher };

std::unique_ptr<Connection> open(asio::io_context& io, const Options& o, const PubSubWire& wire, const std::string& id,
    Role role = Role::Subscriber)
{
    auto c = std::make_unique<Connection>(io, o.peer);
    std::error_code error;
    c->socket.connect({asio::ip::make_address("127.0.0.1"), o.port}, error);
    if (error)
        fail("connect: " + error.message());
    c->socket.set_option(asio::ip::tcp::no_delay(true));
    bool subscribes = role == Role::Subscriber || o.peer == Peer::Hub;
    std::string hello = (subscribes ? wire.subscribe(id) : std::string()) + wire.ping();
    asio::write(c->socket, asio::buffer(hello));
    return c;
}

// Subscribe confirmations and ping answers a connection must see before it counts as ready.
long expectedOthers(Peer peer, Role role = Role::Subscriber)
{
    return peer == Peer::Redis && role == Role::Subscriber ? 2 : 1;
}

void waitFor(const std::function<bool()>& done, double seconds, const char* what)
{
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > until)
            fail(std::string("timed out waiting for ") + what);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

long minDelivered(const std::vector<std::unique_ptr<Connection>>& subs)
{
    long least = -1;
    for (const auto& s : subs) {
        long d = s->delivered.load(std::memory_order_relaxed);
        if (least < 0 || d < least)
            least = d;
    }
    return least;
}

struct Publisher {
    Publisher(const Options& o, const PubSubWire& wire, Connection& c) : wire(wire),
                                                                         conn(c)
    {
        std::string prefix = wire.payloadPrefix("p");
        std::string payload = prefix;
        payload.resize(std::max<std::size_t>(o.size, prefix.size()), 'x');
        frame = wire.publish(payload);
    }
    // Sends `count` messages in batches, keeping at most `window` of them undelivered to the slowest
    // subscriber (both servers close or throttle consumers that fall too far behind).
    void send(long count, long window, const std::vector<std::unique_ptr<Connection>>& subs, long& sent)
    {
        constexpr long batch = 32;
        std::string buffer;
        for (long done = 0; done < count;) {
            long n = std::min(batch, count - done);
            auto giveUp = Clock::now() + std::chrono::seconds(30);
            while (sent + n - minDelivered(subs) > window) {
                if (Clock::now() > giveUp)
                    fail("subscribers stopped receiving (" + std::to_string(minDelivered(subs)) + " of " +
                        std::to_string(sent) + ")");
                std::this_thread::yield();
            }
            buffer.clear();
            for (long i = 0; i < n; ++i)
                buffer += frame;
            asio::write(conn.socket, asio::buffer(buffer));
            done += n;
            sent += n;
        }
    }
    const PubSubWire& wire;
    Connection& conn;
    std::string frame;
};

void fanout(const Options& o)
{
    PubSubWire wire(o.peer);
    Readers readers(std::min(4, std::max(1, o.subscribers / 8 + 1)));
    std::vector<std::unique_ptr<Connection>> subs;
    for (int i = 0; i < o.subscribers; ++i)
        subs.push_back(open(readers.next(), o, wire, "s" + std::to_string(i)));
    std::unique_ptr<Connection> pub = open(readers.next(), o, wire, "p", Role::Publisher);
    for (auto& s : subs)
        s->readLoop();
    pub->readLoop();
    readers.start();
    waitFor([&] {
        for (auto& s : subs)
            if (s->others.load() < expectedOthers(o.peer))
                return false;
        return pub->others.load() >= expectedOthers(o.peer, Role::Publisher);
    },
        10, "subscriptions");

    Publisher publisher(o, wire, *pub);
    long window = std::clamp<long>(256 * 1024 / (static_cast<long>(publisher.frame.size()) + 16), 64, 4096);
    long sent = 0;
    long warmup = std::max<long>(1000, o.messages / 10);
    publisher.send(warmup, window, subs, sent);
    waitFor([&] { return minDelivered(subs) >= sent; }, 30, "warm-up deliveries");

    auto t0 = Clock::now();
    publisher.send(o.messages, window, subs, sent);
    waitFor([&] { return minDelivered(subs) >= sent; }, 60, "deliveries");
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    readers.stop();

    std::printf("peer=%s mode=fanout subscribers=%d size=%d messages=%ld seconds=%.4f publish_rate=%.0f "
                "delivered_rate=%.0f\n",
        peerName(o.peer), o.subscribers, o.size, o.messages, elapsed, o.messages / elapsed,
        static_cast<double>(o.messages) * o.subscribers / elapsed);
}

void latency(const Options& o)
{
    PubSubWire wire(o.peer);
    Readers readers(1);
    std::vector<std::unique_ptr<Connection>> subs;
    subs.push_back(open(readers.next(), o, wire, "s0"));
    std::unique_ptr<Connection> pub = open(readers.next(), o, wire, "p", Role::Publisher);
    std::string prefix = wire.payloadPrefix("p");
    subs[0]->recordLatency = true;
    subs[0]->prefixLength = prefix.size();
    subs[0]->latencies.reserve(static_cast<std::size_t>(o.rate * o.seconds) + 16);
    subs[0]->readLoop();
    pub->readLoop();
    readers.start();
    waitFor([&] { return subs[0]->others.load() >= expectedOthers(o.peer) && pub->others.load() >= expectedOthers(o.peer, Role::Publisher); },
        10, "subscriptions");

    long total = static_cast<long>(o.rate * o.seconds);
    auto interval = std::chrono::nanoseconds(1'000'000'000LL / o.rate);
    auto next = Clock::now();
    for (long i = 0; i < total; ++i) {
        std::this_thread::sleep_until(next);
        next += interval;
        std::string payload = prefix + std::to_string(nowNanos()) + "|";
        payload.resize(std::max<std::size_t>(o.size, payload.size()), 'x');
        std::string frame = wire.publish(payload);
        asio::write(pub->socket, asio::buffer(frame));
    }
    waitFor([&] { return subs[0]->delivered.load() >= total; }, 10, "deliveries");
    readers.stop();

    std::vector<std::int64_t> samples = subs[0]->latencies;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        std::size_t i = std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())));
        return static_cast<double>(samples[i]) / 1000.0;
    };
    std::printf("peer=%s mode=latency rate=%d size=%d samples=%zu p50_us=%.1f p99_us=%.1f p999_us=%.1f max_us=%.1f\n",
        peerName(o.peer), o.rate, o.size, samples.size(), at(0.5), at(0.99), at(0.999),
        static_cast<double>(samples.back()) / 1000.0);
}

void idle(const Options& o)
{
    if (o.serverPid == 0)
        fail("idle needs --server-pid");
    PubSubWire wire(o.peer);
    Readers readers(2);
    long before = residentKiB(o.serverPid);
    std::vector<std::unique_ptr<Connection>> conns;
    conns.reserve(static_cast<std::size_t>(o.connections));
    for (int i = 0; i < o.connections; ++i) {
        conns.push_back(open(readers.next(), o, wire, "idle" + std::to_string(i)));
        conns.back()->readLoop();
    }
    readers.start();
    waitFor([&] {
        for (auto& c : conns)
            if (c->others.load() < expectedOthers(o.peer))
                return false;
        return true;
    },
        60, "idle subscriptions");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long after = residentKiB(o.serverPid);
    readers.stop();
    double perConnection = static_cast<double>(after - before) * 1024.0 / o.connections;
    std::printf("peer=%s mode=idle connections=%d rss_before_kib=%ld rss_after_kib=%ld bytes_per_connection=%.0f\n",
        peerName(o.peer), o.connections, before, after, perConnection);
}

}  // namespace

int main(int argc, char** argv)
{
    Options o = parse(argc, argv);
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (o.mode == "fanout")
        fanout(o);
    else if (o.mode == "latency")
        latency(o);
    else if (o.mode == "idle")
        idle(o);
    else
        fail("unknown mode " + o.mode);
    return 0;
}
