// One client connection of the hub: reads frames into the routing, queues and writes what it is sent.
#pragma once

#include "FrameParser.h"
#include "Hub.h"
#include "KeepAlive.h"
#include "OutputPool.h"
#include "WebSocketFrames.h"

#include "common/Asio.h"

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessarion::hubserver {

class HubServer;

// Aligned to a cache line, whose first one holds what delivering a frame reads (see the members).
class alignas(64) Session : public Receiver, public std::enable_shared_from_this<Session> {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t maxPendingOutput = 1024 * 1024;
        // Work one connection may cause per second: each frame it sends counts one, or as many as the
        // payloads it makes the hub deliver. Past it its input waits (TCP holds the sender back).
        long maxDeliveriesPerSecond = 20000;
        // How long one connection's input may hold the loop before every other ready connection had its
        // turn: a burst within the second's allowance must not delay everyone else for long, yet be relayed
        // in turns long enough that its receivers get few large writes rather than many small ones.
        std::chrono::microseconds maxTurn{500};
        // Bytes the kernel may hold for one connection on the way out and on the way in (it doubles these
        // for its own use). Input waits there while the connection is over its allowance.
        int kernelSendBuffer = 128 * 1024;
        int kernelReceiveBuffer = 64 * 1024;
    };

    enum class Transport { Tcp,
        WebSocket };  // the stream in binary WebSocket messages, after the upgrade

    // client: the connection's peer, or the client a proxy's header named.
    Session(HubServer& server, boost::asio::ip::tcp::socket socket, ClientId id, Limits limits,
        const boost::asio::ip::tcp::endpoint& client, Transport transport = Transport::Tcp);

    // Turns keep-alive on and starts waiting for input. The session keeps itself alive through its pending
    // operations.
    void start(const KeepAlive& keepAlive);
    // Goes on reading after a pause for too many frames (a new second's allowance).
    void resumeReading();
    // Copies a frame into the output. Closes the session as a slow consumer when its unsent output would
    // exceed the cap; never blocks and never delays other sessions.
    void deliver(std::string_view frame) override;
    // Keeps a reference to the frame instead of a copy.
    void deliverShared(const SharedFrame& frame) override;
    // Writes everything queued so far, many pieces per system call; what the kernel does not take waits
    // for the socket to be writable. Called by the server's flush pass.
    void flush();
    // Stops serving the session, logs the reason once, and has the server forget it and close its socket
    // (both deferred: safe while the routing is iterating over a channel, and a thousand closes at once do
    // not hold the loop).
    void close(std::string_view reason);
    // Called by the server once it is this session's turn to give its socket back.
    void closeSocket();

    ClientId id() const { return id_; }
    // Bytes queued or being written.
    std::size_t pendingOutput() const { return closed_ ? 0 : pending_; }
    bool closed() const { return closed_; }
    // When the last complete frame arrived (or the connection opened). Partial frames do not count, so a
    // trickle of bytes does not keep a connection alive.
    Clock::time_point lastFrame() const { return lastFrame_; }
    // When the frame that is still incomplete began arriving; empty while no frame is half read.
    std::optional<Clock::time_point> frameStarted() const { return frameStarted_; }
    // Set once the routing took a subscription from this connection.
    void markSubscribed() { subscribed_ = true; }
    bool subscribed() const { return subscribed_; }
    // "address:port" of the peer, and the address alone.
    const std::string& peer() const { return peer_; }
    const std::string& address() const { return address_; }

private:
    void waitForInput();
    void onReadable(const boost::system::error_code& error);
    // Writes until the output is empty or the kernel takes no more (then waits for writability).
    void writeOut();
    // Drops the first `bytes` of the output: they were written.
    void consume(std::size_t bytes);
    // Gives a piece's memory back: its chunk to the pool, its share of a shared frame to the server.
    void release(OutputPiece& piece);
    // The output is empty: the piece list goes back to the pool, so a quiet connection holds none.
    void quiet();
    // Parses bytes (empty: what a pause left in the parser) into the routing. False when the session closed
    // or paused its reading, or left the rest for its next turn.
    bool take(std::string_view bytes);
    // Turns what was read into the hub's stream: all of it over TCP, what the frames carry over WebSocket.
    // Empty when the session closed.
    std::optional<std::string_view> unwrap(std::span<char> read);
    // Goes on with what the parser holds, then waits for input again.
    void goOn();
    // Updates the activity times after a read that did (or did not) complete a frame.
    void noteProgress(bool completedFrame);

    // Whether `bytes` more may be queued; closes the session as a slow consumer when not.
    bool admit(std::size_t bytes);
    // Has what was just queued written in the next flush pass.
    void queued();

    // What delivering a frame reads comes first, within the session's first cache line (with the table
    // pointer and the weak self-reference before it): a payload to a thousand receivers reads this of each,
    // seldom in the cache.
    HubServer& server_;
    std::size_t pending_ = 0;  // bytes in out_ not yet written
    bool closed_ = false;
    bool waitingToWrite_ = false;
    bool flushQueued_ = false;
    bool resetOnClose_ = false;  // output was still waiting when the session closed
    // Output: pieces in order, the first `sentOfFirst_` bytes of out_[first_] already written. Frames are
    // copied into chunks of at most chunkSize bytes taken from the server's pool: copies are cheaper than
    // a gathered write of many small shared frames, and the chunks bound what growth costs (a backlog is
    // never copied again to grow). A large frame to a large channel is a piece of its own, shared with the
    // channel's other receivers. Chunks and the list go back to the pool once written, so an idle
    // connection holds no buffer and a busy one reuses the memory of the turn before.
    std::vector<OutputPiece> out_;
    Limits limits_;
    std::size_t first_ = 0;
    std::size_t sentOfFirst_ = 0;

    boost::asio::ip::tcp::socket socket_;
    // Set for a WebSocket connection.
    std::unique_ptr<WebSocketFrames> webSocket_;
    ClientId id_;
    Clock::time_point windowStart_ = Clock::now();
    Clock::time_point turnEnds_;
    long workInWindow_ = 0;
    std::string peer_;
    std::string address_;
    FrameParser parser_;
    Clock::time_point lastFrame_ = Clock::now();
    std::optional<Clock::time_point> frameStarted_;
    bool subscribed_ = false;
};

}  // namespace tessarion::hubserver
