// The hub's network side: accepts connections on one io_context thread, enforces the connection limits,
// and connects sessions to the routing.
#pragma once

#include "Cluster.h"
#include "ConnectionLog.h"
#include "Hub.h"
#include "OutputPool.h"
#include "ProxyHeaderReader.h"
#include "Session.h"
#include "WebSocketHandshake.h"

#include "common/Asio.h"

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessarion::hubserver {

class HubServer {
public:
    struct Options {
        std::string bind = "127.0.0.1";
        int port = 0;  // 0: any free port; see port()
        int announcedVersion = 2;
        int maxClients = 10000;
        // Connections from one address at once: enough for the many players a mobile carrier puts behind one.
        int maxPerAddress = 300;
        // Closes connections that never subscribed after this long without a complete frame. Subscribed
        // connections may stay quiet (a player on a menu); keep-alive finds their dead peers.
        std::chrono::milliseconds idleTimeout{120'000};
        // A frame that has begun must end within this time.
        std::chrono::milliseconds frameTimeout{10'000};
        KeepAlive keepAlive;
        // Unsent output one connection may hold (slow consumer), frames it may send per second.
        Session::Limits session;
        // Unsent output all connections together may hold; past it the largest holders are closed first.
        std::size_t outputBudget = 256 * 1024 * 1024;
        ConnectionLog::Options log;
        // The servers' shared secret, which signs and checks hub and match tickets; must not be empty.
        std::string secret;
        // Every connection begins with a PROXY protocol header (a load balancer's): the client it names is
        // the connection's address, for the per-address limit and the logs.
        bool proxyProtocol = false;
        // A second port for the same service over WebSocket (binary messages carrying the same frames):
        // -1 none, 0 any free one (see webSocketPort()). Its handshake must end within frameTimeout.
        int webSocketPort = -1;
        // The WebSocket port's own proxying: a PROXY header before the handshake, and the origins and
        // trusted proxies of the handshake (its deadline is set from frameTimeout).
        bool webSocketProxyProtocol = false;
        WebSocketHandshake::Options webSocket;
        // Set: this hub is a node of a cluster joined through Redis.
        std::optional<Cluster::Options> cluster;
    };

    HubServer(boost::asio::io_context& io, Options options);

    // Binds and listens, then starts accepting and the idle sweep. Returns the failure, if any.
    boost::system::error_code start();
    // The ports actually listened on (0: no WebSocket port).
    unsigned short port() const;
    unsigned short webSocketPort() const;
    // Stops accepting and closes every connection; io_context::run() then returns once handlers drain.
    void stop();

    // --- For sessions ---
    std::span<char> scratch() { return scratch_; }
    // Hands a frame to the routing; returns the payloads it made the hub deliver.
    std::size_t onFrame(Session& session, FrameKind kind, std::string_view body);
    void scheduleFlush(std::shared_ptr<Session> session);
    // Called once per session from Session::close(); removal from the routing happens in a later handler.
    void forget(ClientId id, std::string_view reason);
    // Closes the session's socket soon, a few per turn of the loop.
    void closeLater(std::shared_ptr<Session> session);
    // Stops reading `session` until `until` (too many frames); one timer serves all paused sessions.
    void pauseReading(std::shared_ptr<Session> session, Session::Clock::time_point until);
    // A session's unsent output grew by a copied frame of this many bytes, or shrank by copied bytes written.
    void outputGrew(std::size_t bytes);
    void outputShrank(std::size_t bytes);
    // A session holds, or no longer holds, a shared frame. The budget counts what is really held: the frame
    // once while any session holds it, and each holder's piece of its output list.
    void sharedFrameHeld(const SharedFrame& frame);
    void sharedFrameReleased(const SharedFrame& frame);
    OutputPool& outputPool() { return pool_; }
    // A session holds enough output that it should not wait for a flush pass gathered over many turns.
    void flushSoon() { flushSoon_ = true; }
    // A session's input goes on in a later turn of the loop, or that turn began.
    void inputContinues() { ++continuing_; }
    void inputResumed() { --continuing_; }

private:
    // Opens, binds and listens on one of the ports.
    boost::system::error_code listen(boost::asio::ip::tcp::acceptor& acceptor, const boost::asio::ip::address& address,
        int port);
    void accept(bool webSocket);
    void onAccepted(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket, bool webSocket);
    // After the PROXY header, if any: serves a TCP connection, or takes a WebSocket one through its upgrade.
    void proceed(boost::asio::ip::tcp::socket socket, const boost::asio::ip::tcp::endpoint& client, bool webSocket);
    // Serves a connection from client, or refuses it at the connection limits.
    void admit(boost::asio::ip::tcp::socket socket, const boost::asio::ip::tcp::endpoint& client,
        Session::Transport transport);
    void scheduleSweep();
    void sweepIdle();
    // Closes the socket at once and logs why it was not served.
    void refuse(boost::asio::ip::tcp::socket& socket, const boost::asio::ip::tcp::endpoint& remote, std::string_view why);
    void flushAll();
    // Counts one payload handed to a session.
    void countDelivery();
    // The sessions together hold this many bytes more; trims them when over the budget.
    void charge(std::size_t bytes);
    // Closes the sessions holding the most unsent output until the total is well under the budget.
    void trimOutput();
    void armResumeTimer();
    void resumeDue();
    void closeSome();

    boost::asio::io_context& io_;
    Options options_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::ip::tcp::acceptor webSocketAcceptor_;
    boost::asio::steady_timer sweepTimer_;
    boost::asio::steady_timer acceptRetry_;
    boost::asio::steady_timer resumeTimer_;
    std::vector<std::pair<Session::Clock::time_point, std::shared_ptr<Session>>> paused_;
    Hub hub_;
    std::unique_ptr<Cluster> cluster_;
    std::unordered_map<ClientId, std::shared_ptr<Session>> sessions_;
    std::unordered_map<std::string, int> perAddress_;
    // Connections whose PROXY header or WebSocket upgrade is still coming; they count nowhere yet.
    std::unordered_map<std::uint64_t, std::shared_ptr<ProxyHeaderReader>> readingHeaders_;
    std::unordered_map<std::uint64_t, std::shared_ptr<WebSocketHandshake>> handshakes_;
    std::uint64_t nextPending_ = 0;
    ClientId nextId_ = 1;
    std::vector<std::shared_ptr<Session>> toFlush_;
    std::deque<std::shared_ptr<Session>> toClose_;
    bool flushPosted_ = false;
    Session::Clock::time_point lastFlushEnd_{};
    Session::Clock::duration lastFlushCost_{};
    int continuing_ = 0;  // sessions whose input goes on in a turn already posted
    bool flushSoon_ = false;
    std::size_t queuedSinceFlush_ = 0;  // bytes charged since the last flush pass
    OutputPool pool_;
    // Holders of each shared frame some session holds, and the last one looked up (a frame goes to all the
    // receivers of a channel one after another).
    std::unordered_map<const std::string*, std::size_t> sharedHolders_;
    const std::string* lastShared_ = nullptr;
    std::size_t* lastHolders_ = nullptr;
    std::size_t pendingOutput_ = 0;
    std::size_t deliveries_ = 0;         // payloads handed to sessions so far
    std::size_t deliveriesCounted_ = 0;  // of which the metric counts
    bool trimPosted_ = false;
    ConnectionLog log_;
    bool stopped_ = false;
    // One read buffer for all sessions: the server runs on one thread and parses each read at once.
    std::array<char, 64 * 1024> scratch_{};
};

}  // namespace tessarion::hubserver
