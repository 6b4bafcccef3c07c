// TCP keep-alive for hub connections: how a subscribed connection that is quiet by design is told apart
// from a peer that went away without closing.
#pragma once

#include "common/Asio.h"

#include <chrono>

namespace tessarion::hubserver {

struct KeepAlive {
    std::chrono::seconds idle{60};      // quiet time before the first probe
    std::chrono::seconds interval{10};  // between unanswered probes
    int probes = 6;                     // unanswered probes before the kernel gives up on the peer

    // Longest a dead peer can go unnoticed: idle + interval * probes (two minutes by default).
    std::chrono::seconds deadline() const { return idle + interval * probes; }
};

// Turns keep-alive on with these settings, and bounds how long written data may stay unacknowledged by the
// same deadline (while data waits, the kernel sends no probes). The kernel then reports the dead peer as a
// read or write error on the socket.
boost::system::error_code applyKeepAlive(boost::asio::ip::tcp::socket& socket, const KeepAlive& settings);

}  // namespace tessarion::hubserver
