// One client connection of the hub: reads frames into the routing, queues and writes what it is sent.
#pragma once

#include "FrameParser.h"
#include "Hub.h"

#include <asio.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace tessarion::hubserver {

class HubServer;

class Session : public std::enable_shared_from_this<Session>, public Receiver {
public:
    using Clock = std::chrono::steady_clock;

    Session(HubServer& server, asio::ip::tcp::socket socket, ClientId id, std::size_t maxPendingOutput);

    // Starts waiting for input. The session keeps itself alive through its pending operations.
    void start();
    // Copies a frame into the output. Closes the session as a slow consumer when its unsent output would
    // exceed the cap; never blocks and never delays other sessions.
    void deliver(std::string_view frame) override;
    // Writes everything queued so far in one write; called by the server's flush pass.
    void flush();
    // Closes the socket, logs the reason once, and has the server forget the session (deferred, so that it
    // is safe while the routing is iterating over a channel).
    void close(std::string_view reason);

    ClientId id() const { return id_; }
    bool closed() const { return closed_; }
    Clock::time_point lastInput() const { return lastInput_; }
    const std::string& peer() const { return peer_; }

private:
    void waitForInput();
    void onReadable(const std::error_code& error);
    void onWritten(const std::error_code& error);

    HubServer& server_;
    asio::ip::tcp::socket socket_;
    ClientId id_;
    std::size_t maxPendingOutput_;
    std::string peer_;
    FrameParser parser_;
    Clock::time_point lastInput_ = Clock::now();

    // Output: bytes being written, and bytes queued behind them. Contiguous copies are cheaper than a
    // gathered write of many small shared frames, and an idle connection holds no buffer at all.
    std::string writing_;
    std::string queued_;
    bool writeInFlight_ = false;
    bool flushQueued_ = false;
    bool closed_ = false;
};

}  // namespace tessarion::hubserver
