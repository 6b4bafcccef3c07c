// Test helpers for black-box hub tests: run the real tessarion-hub on a free loopback port with a test
// secret, mint tickets under that secret, and talk to the hub over real TCP with a deadline on every wait.
#pragma once

#include "common/Asio.h"

#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace hubtest {

using namespace std::chrono_literals;

// The servers' secret of the tests (64 hex digits), and a file holding it (written once per process, mode
// 0600): every hub a test starts gets it, so tickets minted below are valid on every one of them.
const std::string& testSecret();
const std::string& testSecretFile();
// A hub ticket for `id` ("id|expiry|mac"), valid for ten minutes after `now` (unix seconds; default: now).
std::string hubTicket(std::string_view id, std::optional<long long> now = std::nullopt);
// A match ticket "room|a|b|start|mac" that started now.
std::string matchTicket(std::string_view room, std::string_view a, std::string_view b);
// The match ticket an "MPo" pairing carries, when it is valid under the test secret.
struct Pairing {
    std::string room, idA, idB;
};
std::optional<Pairing> readPairing(std::string_view mpo);
// The room subscription of `own` with the match ticket of room for a and b.
std::string roomChannel(std::string_view room, std::string_view own, std::string_view a, std::string_view b);

// The hub binary from TESSARION_BIN, started with --port 0, the test secret file (unless the flags name a
// --secret-file) and extra flags; the port is read from its log. Stops the process with SIGTERM when
// destroyed.
class HubProcess {
public:
    explicit HubProcess(std::vector<std::string> flags = {});
    ~HubProcess();
    HubProcess(const HubProcess&) = delete;
    HubProcess& operator=(const HubProcess&) = delete;

    unsigned short port() const { return port_; }
    // The --ws-port listened on, once the log names it (0 when it names none within the deadline).
    unsigned short webSocketPort(std::chrono::milliseconds deadline = 3s);
    // Sends SIGTERM and waits up to `deadline`; returns the exit status, or -1 when it did not exit in time
    // (the process is then killed).
    int stop(std::chrono::milliseconds deadline = 5s);
    // Kills the process at once (SIGKILL), as a crashed machine would leave it.
    void kill();
    // Everything the hub wrote to stderr so far.
    std::string log();
    // Waits until the log contains `text`.
    bool waitForLog(std::string_view text, std::chrono::milliseconds deadline = 3s);

private:
    void readLog(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int logFd_ = -1;
    unsigned short port_ = 0;
    std::string log_;
};

// A redis-server of its own on a free loopback port, without persistence, in a temporary folder; stopped
// when destroyed. available() is false when the package is not installed (tests then skip).
class RedisProcess {
public:
    struct Options {
        std::string password;  // set: requirepass
        // Set: TLS only (tls-port on port(), no plain port), with this certificate and key (PEM files).
        std::string certificate;
        std::string key;
    };
    explicit RedisProcess(Options options = {});
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    static bool available();
    unsigned short port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Stops the server (its data goes with it), and starts a new one on the same port.
    void stop();
    void start();

private:
    // Starts redis-server on port_: true once this server says it accepts connections, false when it
    // exited first (the port was taken).
    bool launch();
    std::string log() const;

    Options options_;
    pid_t pid_ = -1;
    unsigned short port_ = 0;
    std::string folder_;
};

// One raw connection to the hub, over TCP or WebSocket (binary messages). Payload reading cuts
// "__J2P__…__J3K__" frames.
class HubTestClient {
public:
    // Small: a tiny receive buffer, so that the hub's output backs up soon when this client stops reading.
    enum class ReceiveBuffer { Normal,
        Small };
    // The upgrade of a WebSocket connection, with extra request headers (Origin, X-Forwarded-For).
    struct WebSocket {
        std::vector<std::pair<std::string, std::string>> headers;
        std::string before;  // bytes written before the upgrade request (a PROXY header)
        ReceiveBuffer receiveBuffer = ReceiveBuffer::Normal;
    };
    // `from` is the local loopback address to connect from (127.0.0.0/8), so that tests can stand for
    // several peer addresses.
    explicit HubTestClient(unsigned short port, ReceiveBuffer receiveBuffer = ReceiveBuffer::Normal,
        const char* from = "127.0.0.1");
    // Connects to a --ws-port and upgrades within a deadline; connected() is false when the hub refused the
    // upgrade or did not answer it.
    HubTestClient(unsigned short port, WebSocket webSocket, const char* from = "127.0.0.1");
    ~HubTestClient();

    bool connected() const { return connected_; }
    // Over WebSocket: as one binary message.
    void sendRaw(std::string_view bytes);
    // WebSocket only: a text message, and bytes written on the TCP connection under the WebSocket.
    void sendText(std::string_view text);
    void sendUnderWebSocket(std::string_view bytes);
    // Subscribes and waits until the hub has taken the subscription (a round trip on this connection),
    // so that tests do not race the hub's handling of other connections. False when no answer came.
    // As the game does, it first presents a hub ticket for the channel's id (field 1) unless that is a
    // guest id ("gst_…"); subscribeBare() presents none.
    bool subscribe(std::string_view channel);
    bool subscribeBare(std::string_view channel);
    // "Ulaz|" + ticket.
    void present(std::string_view ticket);
    void publish(std::string_view payload);
    // A round trip: a "BI" request on this connection and its answer. The hub reads a connection's frames
    // in order and writes to a connection in order, so whatever it sent here before it read the request
    // has arrived by then; payloads ahead of the answer wait for next() and drain(). False when no answer
    // came within 2 s.
    bool roundTrip();
    // The next payload, or nothing when none arrives within the deadline or the connection closed.
    std::optional<std::string> next(std::chrono::milliseconds deadline = 2s);
    // Every payload the hub sent here before it answered a round trip started now: "nothing arrived" is
    // proved by the round trip, not by a wait for silence. What other connections sent is covered once the
    // hub has read their frames (a round trip or an answer on each of them first).
    std::vector<std::string> drain();
    // Every payload that arrives until nothing came for `quiet`: for what no round trip can order (another
    // node of a cluster, the pace of a flood).
    std::vector<std::string> drainQuiet(std::chrono::milliseconds quiet);
    // True when the hub closes the connection within the deadline (data before the close is discarded).
    bool closedByHub(std::chrono::milliseconds deadline = 3s);
    // Closes the connection from this side.
    void close();

private:
    // Connects from a loopback address; false when the connection failed.
    bool connect(unsigned short port, ReceiveBuffer receiveBuffer, const char* from);
    // Reads once with a deadline; false on time-out, error or end of stream (then closed_ is set). A read
    // that timed out stays under way for the next call: cancelling would end a WebSocket stream.
    bool readSome(std::chrono::steady_clock::duration deadline);
    // The next payload from the socket, past those waiting in pending_.
    std::optional<std::string> nextFromSocket(std::chrono::milliseconds deadline);

    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_{io_};
    std::unique_ptr<boost::beast::websocket::stream<boost::asio::ip::tcp::socket&>> webSocket_;
    std::vector<char> chunk_ = std::vector<char>(65536);
    bool reading_ = false;  // a read is under way into chunk_
    bool readDone_ = false;
    std::size_t readBytes_ = 0;
    boost::system::error_code readError_;
    std::string buffer_;
    std::deque<std::string> pending_;  // payloads read ahead of a round trip's answer
    bool connected_ = false;
    bool closed_ = false;
};

}  // namespace hubtest
