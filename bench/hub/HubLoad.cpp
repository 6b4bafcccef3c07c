// hub_load: drives one publish/subscribe server (tessarion-hub, redis-server or nats-server) over loopback
// and prints its figures as key=value pairs for the scripts in bench/hub. Modes:
//   fanout  1 publisher, N subscribers, payloads of S bytes: publish and delivered message rates; with
//           --server-pid also the server's processor time per delivery
//   latency 1 publisher, 1 subscriber, a fixed rate: p50/p99/p99.9 of publish-to-delivery time
//   attack  attackers load the server for --seconds (--attack slow|trickle|pr), from a process of their own
//           so that their threads do not delay the latency pair's
//   idle    C subscribed connections left idle: the server's settled resident memory per connection
//   pairs   N searchers spread over the hub nodes of --ports: matchmaking pairs per second
//   subscribe  C connections subscribe to the presence channel at once, as guests and as registered
//           players presenting hub tickets (signed with --secret-file), in alternating rounds: subscriptions
//           per second of each and their ratio
// --transport ws speaks to the hub's --ws-port (given as --port): the same frames, one binary WebSocket
// message each, masked as a browser masks them.
// --publish-port puts the publisher on another node than the subscribers (a cluster's cross-node path).
#include "PubSubWire.h"

#include "common/Asio.h"
#include "common/SecretFile.h"
#include "common/Tickets.h"

#include <boost/beast/websocket/stream.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <iostream>
#include <memory>
#include <string>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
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
    unsigned short publishPort = 0;  // 0: the same as --port
    double minSeconds = 0;           // fanout: send for at least this long
    std::string attack;              // latency: "", "slow", "trickle" or "pr"
    int attackers = 0;
    std::string from = "127.0.0.2";     // the attackers' local address (trickle)
    std::vector<unsigned short> ports;  // pairs: the nodes
    int searchers = 1000;
    int players = 0;         // pr attack: presence connections that make the answer long
    std::string secretFile;  // subscribe: the hub's secret, to sign the tickets
    int rounds = 5;          // subscribe: rounds of each kind
    bool webSocket = false;  // the hub over WebSocket (fanout, latency, idle)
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
            o.peer = value == "redis" ? Peer::Redis : value == "nats" ? Peer::Nats
                                                                      : Peer::Hub;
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
        else if (key == "--publish-port")
            o.publishPort = static_cast<unsigned short>(std::stoi(value));
        else if (key == "--min-seconds")
            o.minSeconds = std::stod(value);
        else if (key == "--attack")
            o.attack = value;
        else if (key == "--attackers")
            o.attackers = std::stoi(value);
        else if (key == "--from")
            o.from = value;
        else if (key == "--players")
            o.players = std::stoi(value);
        else if (key == "--searchers")
            o.searchers = std::stoi(value);
        else if (key == "--secret-file")
            o.secretFile = value;
        else if (key == "--rounds")
            o.rounds = std::stoi(value);
        else if (key == "--transport")
            o.webSocket = value == "ws";
        else if (key == "--ports")
            for (std::size_t start = 0; start < value.size();) {
                std::size_t end = std::min(value.find(',', start), value.size());
                o.ports.push_back(static_cast<unsigned short>(std::stoi(value.substr(start, end - start))));
                start = end + 1;
            }
        else
            fail("unknown flag " + key);
    }
    if (o.port == 0 && o.ports.empty())
        fail("--port is required");
    if (o.publishPort == 0)
        o.publishPort = o.port;
    if (o.webSocket && o.peer != Peer::Hub)
        fail("--transport ws is the hub's");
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

// CPU seconds the process has used so far (user and system).
double cpuSeconds(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields 3.. after the name; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::int64_t nowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// What a client sends for one frame: the frame itself, or over WebSocket one binary message (FIN) with
// the frame masked under a fixed key (the hub unmasks whatever the key).
std::string outgoing(const Options& o, std::string frame)
{
    if (!o.webSocket)
        return frame;
    std::string message(1, '\x82');
    const std::size_t size = frame.size();
    if (size < 126) {
        message += static_cast<char>(0x80 | size);
    } else if (size < 65536) {
        message += static_cast<char>(0x80 | 126);
        for (int shift = 8; shift >= 0; shift -= 8)
            message += static_cast<char>((size >> shift) & 0xff);
    } else {
        message += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            message += static_cast<char>((size >> shift) & 0xff);
    }
    const unsigned char key[4] = {0x37, 0xfa, 0x21, 0x3d};
    message.append(reinterpret_cast<const char*>(key), 4);
    for (std::size_t i = 0; i < size; ++i)
        frame[i] = static_cast<char>(frame[i] ^ key[i % 4]);
    return message + frame;
}

// The hub's WebSocket messages (unmasked, binary, pongs between them) turned back into its stream: the
// headers are cut out in place. As cheap as reading the TCP stream, so that the figures are the hub's.
struct ServerFrames {
    std::size_t strip(char* bytes, std::size_t size)
    {
        std::size_t in = 0, out = 0;
        while (in < size) {
            if (left == 0) {
                head[have++] = static_cast<unsigned char>(bytes[in++]);
                const std::size_t length = have >= 2 ? head[1] & 0x7f : 0;
                if (have < 2 || have < 2 + (length == 126 ? 2 : length == 127 ? 8
                                                                              : 0))
                    continue;
                left = length < 126 ? length : 0;
                for (std::size_t i = 2; i < have; ++i)
                    left = left << 8 | head[i];
                carries = (head[0] & 0x0f) < 0x8;
                have = 0;
                continue;
            }
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, size - in));
            if (carries)
                std::memmove(bytes + out, bytes + in, take);
            out += carries ? take : 0;
            in += take;
            left -= take;
        }
        return out;
    }

    std::array<unsigned char, 10> head{};
    std::size_t have = 0;
    std::uint64_t left = 0;
    bool carries = true;
};

// One connection whose incoming stream is read on an io_context thread. Over WebSocket Beast makes the
// upgrade only: what is sent is written on the socket as ready-made messages, what comes is read from the
// socket and cut by ServerFrames.
struct Connection {
    Connection(boost::asio::io_context& io, Peer peer) : socket(io),
                                                         cutter(peer) {}

    void readLoop()
    {
        auto onRead = [this](const boost::system::error_code& error, std::size_t n) {
            if (error)
                return;
            if (webSocket)
                n = frames.strip(buffer.data(), n);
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
        };
        socket.async_read_some(boost::asio::buffer(buffer), onRead);
    }

    boost::asio::ip::tcp::socket socket;
    std::unique_ptr<boost::beast::websocket::stream<boost::asio::ip::tcp::socket&>> webSocket;
    ServerFrames frames;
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
            contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
            guards_.emplace_back(boost::asio::make_work_guard(*contexts_.back()));
        }
    }
    ~Readers() { stop(); }

    boost::asio::io_context& next() { return *contexts_[next_++ % contexts_.size()]; }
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
    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards_;
    std::vector<std::thread> threads_;
    std::size_t next_ = 0;
};

// Subscribers subscribe; a publisher subscribes only on the hub, where publishing needs a channel (a
// subscribed Redis connection may not publish).
enum class Role { Subscriber,
    Publisher };

std::unique_ptr<Connection> openConnection(boost::asio::io_context& io, const Options& o, const PubSubWire& wire, const std::string& id,
    Role role = Role::Subscriber, unsigned short port = 0)
{
    auto c = std::make_unique<Connection>(io, o.peer);
    boost::system::error_code error;
    c->socket.connect({boost::asio::ip::make_address("127.0.0.1"), port ? port : o.port}, error);
    if (error)
        fail("connect: " + error.message());
    c->socket.set_option(boost::asio::ip::tcp::no_delay(true));
    bool subscribes = role == Role::Subscriber || o.peer == Peer::Hub;
    std::string hello = wire.hello() + (subscribes ? wire.subscribe(id) : std::string()) + wire.ping();
    if (o.webSocket) {
        c->webSocket = std::make_unique<boost::beast::websocket::stream<boost::asio::ip::tcp::socket&>>(c->socket);
        c->webSocket->handshake("127.0.0.1", "/", error);
        if (error)
            fail("WebSocket handshake: " + error.message());
        hello = outgoing(o, hello);
    }
    boost::asio::write(c->socket, boost::asio::buffer(hello));
    return c;
}

// Subscribe confirmations, greetings and ping answers a connection must see before it counts as ready.
long expectedOthers(Peer peer, Role role = Role::Subscriber)
{
    if (peer == Peer::Nats)
        return 2;  // INFO, PONG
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

// Sends the fan-out payload in batches. A publisher closed by the server (a slow consumer of its own echo)
// is opened again and counted, and the run goes on from what the subscribers actually received.
struct Publisher {
    Publisher(const Options& o, const PubSubWire& wire, boost::asio::io_context& io) : o(o),
                                                                                       wire(wire),
                                                                                       io(io)
    {
        std::string prefix = wire.payloadPrefix("p");
        std::string payload = prefix;
        payload.resize(std::max<std::size_t>(o.size, prefix.size()), 'x');
        frame = outgoing(o, wire.publish(payload));
        reopen();
    }
    void reopen()
    {
        if (conn) {
            boost::system::error_code ignored;
            conn->socket.close(ignored);
            retired.push_back(std::move(conn));
        }
        conn = openConnection(io, o, wire, "p", Role::Publisher, o.publishPort);
        conn->readLoop();
    }
    bool ready() const { return conn->others.load() >= expectedOthers(o.peer, Role::Publisher); }
    // Sends `count` messages, keeping at most `window` of them undelivered to the slowest subscriber (all
    // servers close or throttle consumers that fall too far behind). On the hub the publisher's own echo
    // counts as one more subscriber.
    void send(long count, long window, const std::vector<std::unique_ptr<Connection>>& subs, long& sent)
    {
        constexpr long batch = 32;
        std::string buffer;
        for (long done = 0; done < count;) {
            long n = std::min(batch, count - done);
            auto giveUp = Clock::now() + std::chrono::seconds(30);
            while (sent + n - slowest(subs) > window) {
                if (Clock::now() > giveUp)
                    fail("subscribers stopped receiving (" + std::to_string(slowest(subs)) + " of " +
                        std::to_string(sent) + ")");
                std::this_thread::yield();
            }
            buffer.clear();
            for (long i = 0; i < n; ++i)
                buffer += frame;
            boost::system::error_code error;
            boost::asio::write(conn->socket, boost::asio::buffer(buffer), error);
            if (error) {
                ++reopened;
                reopen();
                waitFor([&] { return ready(); }, 10, "the reopened publisher");
                // What the closed connection still held is lost: go on from what arrived.
                long before = -1;
                while (before != minDelivered(subs)) {
                    before = minDelivered(subs);
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                sent = before;
                echoBase = sent;
                continue;
            }
            done += n;
            sent += n;
        }
    }
    long slowest(const std::vector<std::unique_ptr<Connection>>& subs) const
    {
        long least = minDelivered(subs);
        if (o.peer == Peer::Hub)
            least = std::min(least, echoBase + conn->delivered.load(std::memory_order_relaxed));
        return least;
    }

    const Options& o;
    const PubSubWire& wire;
    boost::asio::io_context& io;
    std::string frame;
    std::unique_ptr<Connection> conn;
    std::vector<std::unique_ptr<Connection>> retired;  // closed; their read handlers may still be queued
    long reopened = 0;
    long echoBase = 0;  // messages sent before the current publisher connection opened
};

void fanout(const Options& o)
{
    PubSubWire wire(o.peer);
    Readers readers(std::min(4, std::max(1, o.subscribers / 8 + 1)));
    std::vector<std::unique_ptr<Connection>> subs;
    for (int i = 0; i < o.subscribers; ++i)
        subs.push_back(openConnection(readers.next(), o, wire, "s" + std::to_string(i)));
    for (auto& s : subs)
        s->readLoop();
    Publisher publisher(o, wire, readers.next());
    readers.start();
    waitFor([&] {
        for (auto& s : subs)
            if (s->others.load() < expectedOthers(o.peer))
                return false;
        return publisher.ready();
    },
        10, "subscriptions");

    long window = std::clamp<long>(256 * 1024 / (static_cast<long>(publisher.frame.size()) + 16), 64, 4096);
    long sent = 0;
    long warmup = std::max<long>(1000, o.messages / 10);
    publisher.send(warmup, window, subs, sent);
    waitFor([&] { return minDelivered(subs) >= sent; }, 30, "warm-up deliveries");

    // At least --messages, and for at least --min-seconds.
    long start = sent;
    long chunk = std::max<long>(1000, o.messages / 10);
    auto t0 = Clock::now();
    double cpuBefore = o.serverPid ? cpuSeconds(o.serverPid) : 0;
    while (sent - start < o.messages || std::chrono::duration<double>(Clock::now() - t0).count() < o.minSeconds)
        publisher.send(chunk, window, subs, sent);
    waitFor([&] { return minDelivered(subs) >= sent; }, 60, "deliveries");
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    double cpu = o.serverPid ? cpuSeconds(o.serverPid) - cpuBefore : 0;
    readers.stop();
    long messages = sent - start;
    double deliveries = static_cast<double>(messages) * o.subscribers;

    // Server processor time per message delivered to a subscriber (0 without --server-pid).
    std::printf("peer=%s transport=%s mode=fanout subscribers=%d size=%d messages=%ld seconds=%.4f publish_rate=%.0f "
                "delivered_rate=%.0f publisher_reopened=%ld server_cpu_ns_per_delivery=%.0f\n",
        peerName(o.peer), o.webSocket ? "ws" : "tcp", o.subscribers, o.size, messages, elapsed, messages / elapsed, deliveries / elapsed,
        publisher.reopened, cpu * 1e9 / deliveries);
}

// Attackers that load the server while the latency pair measures what an honest player gets.
class Attack {
public:
    Attack(const Options& o) : o_(o),
                               readers_(2) {}
    ~Attack() { stop(); }

    void start()
    {
        if (o_.attack.empty())
            return;
        PubSubWire wire(Peer::Hub);
        if (o_.attack == "slow") {
            // Subscribers that never read, on a channel that flooders fill; their output piles up. Each
            // flooder is held to its work limit by the hub, so there are a few.
            for (int i = 0; i < o_.attackers; ++i)
                raw("__SUB__IS_FMatchFL|gst_a" + std::to_string(i) + "__ENDSUB__", 4096, "127.0.0.1");
            for (int i = 0; i < 4; ++i)
                threads_.emplace_back([this, i] { flood("f" + std::to_string(i)); });
        } else if (o_.attack == "trickle") {
            // Connections from one address, each holding a frame open and adding a byte now and then.
            for (int i = 0; i < o_.attackers; ++i)
                raw("__J2P__", 0, o_.from.c_str());
            threads_.emplace_back([this] { trickle(); });
        } else if (o_.attack == "pr") {
            // Players online make the answer long: about 10 bytes per id.
            for (int i = 0; i < o_.players; ++i)
                raw("__SUB__Tessarion|gst_player" + std::to_string(i) + "|EN__ENDSUB__", 0, "127.0.0.1");
            for (int i = 0; i < o_.attackers; ++i) {
                prConns_.push_back(openConnection(readers_.next(), o_, wire, "pr" + std::to_string(i)));
                std::string channel = "__SUB__Tessarion|gst_pr" + std::to_string(i) + "|EN__ENDSUB__";
                boost::asio::write(prConns_.back()->socket, boost::asio::buffer(channel));
                prConns_.back()->readLoop();
            }
            readers_.start();
            for (auto& c : prConns_)
                threads_.emplace_back([this, &c] { askPlayersOnline(*c); });
        } else {
            fail("unknown attack " + o_.attack);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    void stop()
    {
        running_ = false;
        for (auto& t : threads_)
            t.join();
        threads_.clear();
        readers_.stop();
    }
    // Attack connections the server still holds open (trickle: those it neither refused nor closed).
    long stillOpen() const { return open_.load(); }

private:
    void raw(const std::string& first, int receiveBuffer, const char* from)
    {
        auto socket = std::make_unique<boost::asio::ip::tcp::socket>(io_);
        boost::system::error_code error;
        socket->open(boost::asio::ip::tcp::v4(), error);
        if (receiveBuffer)
            socket->set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer), error);
        socket->bind({boost::asio::ip::make_address(from), 0}, error);
        socket->connect({boost::asio::ip::make_address("127.0.0.1"), o_.port}, error);
        if (error)
            return;
        boost::asio::write(*socket, boost::asio::buffer(first), error);
        if (!error) {
            sockets_.push_back(std::move(socket));
            ++open_;
        }
    }
    void flood(const std::string& id)
    {
        PubSubWire wire(Peer::Hub);
        boost::asio::io_context io;
        const std::string subscription = "__SUB__IS_FMatchFL|gst_" + id + "__ENDSUB__";
        // On loopback the hub's reset of a closed flooder empties the flooder's own send queue on the hub's
        // processor time, which a remote attacker's kernel would do on its own machine: keep that queue
        // small, so that the figures show what the hub itself spends.
        auto open = [&] {
            auto c = openConnection(io, o_, wire, id);
            c->socket.set_option(boost::asio::socket_base::send_buffer_size(64 * 1024));
            boost::asio::write(c->socket, boost::asio::buffer(subscription));
            c->socket.non_blocking(true);
            return c;
        };
        auto conn = open();
        std::string frame = wire.publish(wire.payloadPrefix(id) + std::string(1024, 'z'));
        std::string batch;
        for (int i = 0; i < 64; ++i)
            batch += frame;
        std::array<char, 65536> sink{};
        std::string_view unsent;
        while (running_) {
            if (unsent.empty())
                unsent = batch;
            boost::system::error_code error;
            std::size_t sent = conn->socket.write_some(boost::asio::buffer(unsent.data(), unsent.size()), error);
            unsent.remove_prefix(error ? 0 : sent);
            // Its own echo is read and dropped, so only the silent subscribers hold output.
            std::size_t read = 0;
            boost::system::error_code readError;
            while (std::size_t n = conn->socket.read_some(boost::asio::buffer(sink), readError))
                read += n;
            if (error == boost::asio::error::would_block)
                error.clear();
            if (readError != boost::asio::error::would_block)
                error = error ? error : readError;
            if (error) {
                conn = open();
                unsent = {};
            } else if (sent == 0 && read == 0) {
                // Held back by the hub: wait instead of spinning, so that the attack's own processor time
                // does not slow the machine the measured pair shares.
                pollfd wait{conn->socket.native_handle(), POLLIN | POLLOUT, 0};
                ::poll(&wait, 1, 10);
            }
        }
    }
    void trickle()
    {
        while (running_) {
            long alive = 0;
            for (auto& socket : sockets_) {
                boost::system::error_code error;
                if (socket->is_open())
                    boost::asio::write(*socket, boost::asio::buffer("x", 1), error);
                if (error || !socket->is_open()) {
                    if (socket->is_open())
                        socket->close(error);
                    continue;
                }
                ++alive;
            }
            open_ = alive;
            for (int i = 0; i < 20 && running_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    void askPlayersOnline(Connection& c)
    {
        PubSubWire wire(Peer::Hub);
        std::string batch;
        for (int i = 0; i < 100; ++i)
            batch += wire.publish("PR");
        while (running_) {
            boost::system::error_code error;
            boost::asio::write(c.socket, boost::asio::buffer(batch), error);
            if (error)
                return;
        }
    }

    const Options& o_;
    boost::asio::io_context io_;
    Readers readers_;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> sockets_;
    std::vector<std::unique_ptr<Connection>> prConns_;
    std::vector<std::thread> threads_;
    std::atomic<bool> running_{true};
    std::atomic<long> open_{0};
};

// Runs the attack for --seconds, then prints how many attack connections the server still held.
void attack(const Options& o)
{
    Attack attack(o);
    attack.start();
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    long stillOpen = attack.stillOpen();
    attack.stop();
    std::printf("mode=attack attack=%s attackers=%d attackers_open=%ld\n", o.attack.c_str(), o.attackers, stillOpen);
}

void latency(const Options& o)
{
    PubSubWire wire(o.peer);
    Readers readers(1);
    std::vector<std::unique_ptr<Connection>> subs;
    subs.push_back(openConnection(readers.next(), o, wire, "s0"));
    std::unique_ptr<Connection> pub = openConnection(readers.next(), o, wire, "p", Role::Publisher, o.publishPort);
    std::string prefix = wire.payloadPrefix("p");
    subs[0]->recordLatency = true;
    subs[0]->prefixLength = prefix.size();
    subs[0]->latencies.reserve(static_cast<std::size_t>(o.rate * o.seconds) + 16);
    subs[0]->readLoop();
    pub->readLoop();
    readers.start();
    waitFor([&] { return subs[0]->others.load() >= expectedOthers(o.peer) && pub->others.load() >= expectedOthers(o.peer, Role::Publisher); },
        10, "subscriptions");
    if (o.publishPort != o.port) {
        // A cluster joins the subscriber's channel asynchronously: wait until a payload crosses.
        std::string probe = outgoing(o, wire.publish(prefix + std::to_string(nowNanos()) + "|"));
        waitFor([&] {
            boost::asio::write(pub->socket, boost::asio::buffer(probe));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return subs[0]->delivered.load() > 0;
        },
            10, "the cluster path");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    long base = subs[0]->delivered.load();
    double cpuBefore = o.serverPid ? cpuSeconds(o.serverPid) : 0;
    auto t0 = Clock::now();

    long total = static_cast<long>(o.rate * o.seconds);
    auto interval = std::chrono::nanoseconds(1'000'000'000LL / o.rate);
    auto next = Clock::now();
    for (long i = 0; i < total; ++i) {
        std::this_thread::sleep_until(next);
        next += interval;
        std::string payload = prefix + std::to_string(nowNanos()) + "|";
        payload.resize(std::max<std::size_t>(o.size, payload.size()), 'x');
        std::string frame = outgoing(o, wire.publish(payload));
        boost::system::error_code error;
        boost::asio::write(pub->socket, boost::asio::buffer(frame), error);
        if (error)
            break;
    }
    auto until = Clock::now() + std::chrono::seconds(5);
    while (subs[0]->delivered.load() - base < total && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    double cpu = o.serverPid ? (cpuSeconds(o.serverPid) - cpuBefore) / elapsed * 100 : 0;
    long rss = o.serverPid ? residentKiB(o.serverPid) : 0;
    readers.stop();

    std::vector<std::int64_t> samples(subs[0]->latencies.begin() + std::min<long>(base, subs[0]->latencies.size()),
        subs[0]->latencies.end());
    if (samples.empty())
        fail("no payload arrived");
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        std::size_t i = std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())));
        return static_cast<double>(samples[i]) / 1000.0;
    };
    std::printf("peer=%s transport=%s mode=latency rate=%d size=%d sent=%ld samples=%zu p50_us=%.1f p99_us=%.1f p999_us=%.1f "
                "max_us=%.1f server_cpu_pct=%.0f server_rss_kib=%ld\n",
        peerName(o.peer), o.webSocket ? "ws" : "tcp", o.rate, o.size, total, samples.size(), at(0.5), at(0.99), at(0.999),
        static_cast<double>(samples.back()) / 1000.0, cpu, rss);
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
        conns.push_back(openConnection(readers.next(), o, wire, "idle" + std::to_string(i)));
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
    // Servers trim start-up buffers some seconds after a burst (Redis frees idle query buffers after 2 s,
    // a batch of clients at a time): sample for at least 10 s, until five readings a second apart agree
    // within 1% (or 60 s have passed).
    auto t0 = Clock::now();
    std::vector<long> readings;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        readings.push_back(residentKiB(o.serverPid));
        std::size_t n = readings.size();
        auto [low, high] = std::minmax_element(readings.end() - std::min<std::size_t>(n, 5), readings.end());
        bool settled = n >= 10 && (*high - *low) * 100 <= *high;
        if (settled || Clock::now() - t0 > std::chrono::seconds(60))
            break;
    }
    double settleSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    long after = readings.back();
    readers.stop();
    double perConnection = static_cast<double>(after - before) * 1024.0 / o.connections;
    std::printf("peer=%s transport=%s mode=idle connections=%d rss_before_kib=%ld rss_after_kib=%ld first_reading_kib=%ld "
                "settle_seconds=%.0f bytes_per_connection=%.0f\n",
        peerName(o.peer), o.webSocket ? "ws" : "tcp", o.connections, before, after, readings.front(), settleSeconds, perConnection);
}

void pairs(const Options& o)
{
    if (o.ports.empty())
        fail("pairs needs --ports");
    Readers readers(4);
    std::vector<std::unique_ptr<Connection>> searchers;
    for (int i = 0; i < o.searchers; ++i) {
        auto c = std::make_unique<Connection>(readers.next(), Peer::Hub);
        boost::system::error_code error;
        c->socket.connect({boost::asio::ip::make_address("127.0.0.1"), o.ports[i % o.ports.size()]}, error);
        if (error)
            fail("connect: " + error.message());
        std::string id = "gst_s" + std::to_string(i);
        std::string hello = "__SUB__IS_CMatchEN|" + id + "|10__ENDSUB____J2P__BIEN__J3K__";
        boost::asio::write(c->socket, boost::asio::buffer(hello));
        c->readLoop();
        searchers.push_back(std::move(c));
    }
    readers.start();
    waitFor([&] {
        for (auto& c : searchers)
            if (c->others.load() < 1)
                return false;
        return true;
    },
        30, "subscriptions");
    auto t0 = Clock::now();
    for (int i = 0; i < o.searchers; ++i) {
        std::string request = "__J2P__MO|gst_s" + std::to_string(i) + "|10|30__J3K__";
        boost::asio::write(searchers[i]->socket, boost::asio::buffer(request));
    }
    waitFor([&] { return minDelivered(searchers) >= 1; }, 60, "pairings");
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long twice = 0;
    for (auto& c : searchers)
        twice += c->delivered.load() > 1;
    readers.stop();
    std::printf("mode=pairs nodes=%zu searchers=%d seconds=%.4f pairs_per_second=%.0f paired_twice=%ld\n",
        o.ports.size(), o.searchers, elapsed, o.searchers / 2 / elapsed, twice);
    if (twice)
        fail("a searcher was paired twice");
}

// What one round of `subscribe` measured.
struct SubscribeRound {
    double perSecond = 0;      // subscriptions per second of wall time
    double serverSeconds = 0;  // the hub's processor time (counted in ticks of 10 ms: summed over rounds)
};

// One round of `subscribe`: connects `connections` sockets from `from` (connecting is not timed), then each
// sends its first frames (a ticket, when given, the presence subscription and "BI") and the time until every
// "BI" answer is back is taken, with the hub's processor time meanwhile.
SubscribeRound subscribeRound(const Options& o, const tessarion::servers::Tickets* tickets, const std::string& from,
    const std::string& idPrefix)
{
    boost::asio::io_context io;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> sockets;
    std::vector<std::string> first;
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
                              .count();
    for (int i = 0; i < o.connections; ++i) {
        auto socket = std::make_unique<boost::asio::ip::tcp::socket>(io);
        boost::system::error_code error;
        socket->open(boost::asio::ip::tcp::v4(), error);
        socket->bind({boost::asio::ip::make_address(from), 0}, error);
        socket->connect({boost::asio::ip::make_address("127.0.0.1"), o.port}, error);
        if (error)
            fail("connect: " + error.message());
        sockets.push_back(std::move(socket));
        // Tickets come from the backend: signing them is not the hub's work, so not timed.
        std::string id = idPrefix + std::to_string(i);
        std::string frames = tickets ? "__J2P__Ulaz|" + tickets->signHub(id, now) + "__J3K__" : std::string();
        first.push_back(frames + "__SUB__Tessarion|" + id + "|EN__ENDSUB____J2P__BIEN__J3K__");
    }
    // Until the hub has accepted them all: accepting is not what is measured either.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double cpuBefore = cpuSeconds(o.serverPid);
    auto t0 = Clock::now();
    for (int i = 0; i < o.connections; ++i)
        boost::asio::write(*sockets[i], boost::asio::buffer(first[i]));
    std::string got;
    for (auto& socket : sockets) {
        got.clear();
        std::array<char, 256> chunk{};
        while (got.find("__J3K__") == std::string::npos) {
            boost::system::error_code error;
            std::size_t n = socket->read_some(boost::asio::buffer(chunk), error);
            if (error)
                fail("a subscription was refused or dropped: " + error.message());
            got.append(chunk.data(), n);
        }
        if (got.find("BI|") == std::string::npos)
            fail("unexpected answer " + got);
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    return {o.connections / elapsed, cpuSeconds(o.serverPid) - cpuBefore};
}

void subscriptions(const Options& o)
{
    if (o.secretFile.empty() || o.serverPid == 0)
        fail("subscribe needs --secret-file and --server-pid");
    base::Result<std::string> secret = tessarion::servers::readSecretFile(o.secretFile);
    if (!secret)
        fail(secret.error());
    tessarion::servers::Tickets tickets(*secret);
    std::vector<SubscribeRound> guests, proven;
    for (int round = 0; round < o.rounds; ++round) {
        // Alternating which kind goes first, each round from local addresses of its own (closed connections
        // wait there a minute; no port runs out, not even for a run just after another).
        for (int kind = 0; kind < 2; ++kind) {
            bool withTickets = (kind + round) % 2 == 1;
            std::string from = "127." + std::to_string(3 + getpid() % 200) + "." + std::to_string(round) + "." +
                std::to_string(kind + 1);
            std::string prefix = (withTickets ? "u" : "gst_u") + std::to_string(round) + "_";
            (withTickets ? proven : guests).push_back(subscribeRound(o, withTickets ? &tickets : nullptr, from, prefix));
            // The hub forgets the closed connections before the next round.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    auto median = [](const std::vector<SubscribeRound>& rounds, double SubscribeRound::*figure) {
        std::vector<double> v;
        for (const SubscribeRound& r : rounds)
            v.push_back(r.*figure);
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    double without = median(guests, &SubscribeRound::perSecond), with = median(proven, &SubscribeRound::perSecond);
    auto perServerSecond = [&](const std::vector<SubscribeRound>& rounds) {
        double seconds = 0;
        for (const SubscribeRound& r : rounds)
            seconds += r.serverSeconds;
        return static_cast<double>(o.connections) * static_cast<double>(rounds.size()) / std::max(seconds, 0.01);
    };
    double withoutCpu = perServerSecond(guests), withCpu = perServerSecond(proven);
    std::printf("mode=subscribe connections=%d rounds=%d without_tickets_per_second=%.0f "
                "with_tickets_per_second=%.0f ratio=%.2f without_tickets_per_hub_cpu_second=%.0f "
                "with_tickets_per_hub_cpu_second=%.0f cpu_ratio=%.2f\n",
        o.connections, o.rounds, without, with, with / without, withoutCpu, withCpu, withCpu / withoutCpu);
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
    else if (o.mode == "pairs")
        pairs(o);
    else if (o.mode == "attack")
        attack(o);
    else if (o.mode == "subscribe")
        subscriptions(o);
    else
        fail("unknown mode " + o.mode);
    return 0;
}
