// Shared set-up of the hub client tests: a raw loopback peer that plays the hub byte for byte, a stepped
// engine with the sending component, and the build configuration pointing the clients at a port.
#pragma once

#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "platform/Engine.h"

#include <boost/asio.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hubclienttest {

using namespace std::chrono_literals;

// Listens on a free loopback port; accepts and reads with deadlines, so a test fails instead of hanging.
class RawPeer {
public:
    RawPeer();
    unsigned short port() const { return port_; }
    // Waits for the next client connection; false when none came within the deadline.
    bool accept(std::chrono::milliseconds deadline = 2s);
    // Bytes the newest connection sent until nothing more came for `quiet`.
    std::string read(std::chrono::milliseconds quiet = 100ms);
    // Writes to the newest connection; false when it failed (the client went away). Callable from another
    // thread while this one polls a client.
    bool write(std::string_view bytes);
    // Closes every accepted connection and goes on listening (the hub closed its side).
    void closeConnections();
    // Closes every accepted connection and stops listening.
    void shutdown();

private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_{io_};
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> connections_;
    unsigned short port_ = 0;
};

// Points new NoobHub instances at 127.0.0.1:port through the build configuration, as --hub does.
void useHubPort(unsigned short port);

// "__J2P__" + payload + "__J3K__".
std::string frame(std::string_view payload);

// A stepped engine without display carrying the sending component on a surviving element; the shared
// send lists start empty. The probe reports the network as reachable unless a test changes it.
class SteppedSending {
public:
    SteppedSending();
    ~SteppedSending();

    platform::Engine& engine() { return *engine_; }
    NoobHubSlanje& slanje() { return *slanje_; }
    // Runs n frames of 1/60 s game time.
    void step(int n = 1);
    // Steps until the condition holds, sleeping a little per frame so that the network can answer; false
    // after the real-time deadline.
    bool stepUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 3s);
    void setNetworkReachable(bool reachable);
    int probes() const { return probes_; }

private:
    std::unique_ptr<platform::Engine> engine_;
    NoobHubSlanje* slanje_ = nullptr;
    bool reachable_ = true;
    int probes_ = 0;
};

// A connected client, held by shared_ptr as the screens hold theirs; nullptr when the connect failed.
std::shared_ptr<NoobHub> connectedClient(unsigned short port);
// A client connected to `peer`, accepted there and subscribed to `channel`, the subscribe frame already
// read off; nullptr when the connect or the accept failed.
std::shared_ptr<NoobHub> subscribedClient(RawPeer& peer, const std::string& channel);

}  // namespace hubclienttest
