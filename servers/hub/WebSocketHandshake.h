// Takes a new WebSocket connection through its HTTP upgrade, within a deadline, before the hub serves it:
// checks the Origin when allowed origins are set, and learns the client's address from X-Forwarded-For
// when the peer is a trusted proxy.
#pragma once

#include "common/Asio.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarion::hubserver {

// Beast answers the upgrade; the connection is then served on its socket (see WebSocketFrames).
using WebSocketStream = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;

class WebSocketHandshake : public std::enable_shared_from_this<WebSocketHandshake> {
public:
    struct Options {
        std::chrono::milliseconds deadline{10'000};
        // Origins a browser page may connect from, exactly as its Origin header names them ("https://host");
        // empty: any, and connections without an Origin too.
        std::vector<std::string> allowedOrigins;
        // Peers whose X-Forwarded-For names the client (its last address: the one the proxy saw).
        std::vector<boost::asio::ip::address> trustedProxies;
    };

    // Called once with the upgraded stream and the client's address; or with nothing and the reason when the
    // upgrade is malformed, late, refused or the peer left first (the socket is then still open, for the
    // caller's log).
    using Done = std::function<void(WebSocketStream stream, std::optional<boost::asio::ip::tcp::endpoint> client,
        std::string_view why)>;

    // peer: the connection's address as the hub counts it so far (its own, or what a PROXY header named).
    static std::shared_ptr<WebSocketHandshake> start(boost::asio::ip::tcp::socket socket,
        const boost::asio::ip::tcp::endpoint& peer, const Options& options, Done done);
    // Closes the socket without calling done (shutdown).
    void cancel();

    WebSocketHandshake(boost::asio::ip::tcp::socket socket, const boost::asio::ip::tcp::endpoint& peer,
        const Options& options, Done done);

private:
    void onRequest(const boost::system::error_code& error);
    // The client's address, or the reason the request is refused.
    std::optional<boost::asio::ip::tcp::endpoint> client(std::string& why) const;
    void finish(std::optional<boost::asio::ip::tcp::endpoint> client, std::string_view why);

    WebSocketStream stream_;
    boost::asio::steady_timer timer_;
    boost::asio::ip::tcp::endpoint peer_;
    const Options& options_;
    Done done_;
    boost::beast::flat_buffer buffer_;
    boost::beast::http::request_parser<boost::beast::http::empty_body> parser_;
    bool late_ = false;  // the deadline passed while the request was read or answered
};

}  // namespace tessarion::hubserver
