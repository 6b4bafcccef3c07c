// Takes the PROXY protocol header off a new connection, within a deadline, before the hub serves it.
#pragma once

#include "common/Asio.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessarion::hubserver {

class ProxyHeaderReader : public std::enable_shared_from_this<ProxyHeaderReader> {
public:
    // Called once with the socket, its header consumed, and the client the header names (the socket's own
    // peer for "PROXY UNKNOWN"); or with nothing and the reason when the header is malformed, late or the
    // peer left first (the socket is then still open, for the caller's log).
    using Done = std::function<void(boost::asio::ip::tcp::socket socket, std::optional<boost::asio::ip::tcp::endpoint> client,
        std::string_view why)>;

    static std::shared_ptr<ProxyHeaderReader> start(boost::asio::ip::tcp::socket socket, std::chrono::milliseconds deadline,
        Done done);
    // Closes the socket without calling done (shutdown).
    void cancel();

    ProxyHeaderReader(boost::asio::ip::tcp::socket socket, Done done);

private:
    void waitForBytes();
    void onReadable();
    void finish(std::optional<boost::asio::ip::tcp::endpoint> client, std::string_view why);

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    Done done_;
    // The header's bytes taken so far; only bytes before its "\r\n" are taken before it is whole, so
    // nothing of the connection's own stream is read here.
    std::string taken_;
};

}  // namespace tessarion::hubserver
