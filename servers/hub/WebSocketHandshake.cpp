// The upgrade request is read with a small header limit and no body, so a client that sends garbage or an
// endless header is refused after a few kilobytes, and the deadline bounds one that sends nothing.
#include "WebSocketHandshake.h"

#include <algorithm>

namespace tessarion::hubserver {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;

namespace {

// An upgrade request is a few hundred bytes; browsers send cookies of the page's site too.
constexpr std::uint32_t maxRequestHeader = 8 * 1024;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::shared_ptr<WebSocketHandshake> WebSocketHandshake::start(asio::ip::tcp::socket socket,
    const asio::ip::tcp::endpoint& peer, const Options& options, Done done)
{
    auto handshake = std::make_shared<WebSocketHandshake>(std::move(socket), peer, options, std::move(done));
    handshake->timer_.expires_after(options.deadline);
    handshake->timer_.async_wait([weak = std::weak_ptr(handshake)](const boost::system::error_code& error) {
        // The read or the answer under way ends with operation_aborted and reports the deadline.
        if (auto self = weak.lock(); self && !error) {
            self->late_ = true;
            boost::system::error_code ignored;
            self->stream_.next_layer().cancel(ignored);
        }
    });
    http::async_read(handshake->stream_.next_layer(), handshake->buffer_, handshake->parser_,
        [self = handshake](const boost::system::error_code& error, std::size_t) { self->onRequest(error); });
    return handshake;
}

WebSocketHandshake::WebSocketHandshake(asio::ip::tcp::socket socket, const asio::ip::tcp::endpoint& peer,
    const Options& options, Done done)
    : stream_(std::move(socket)),
      timer_(stream_.get_executor()),
      peer_(peer),
      options_(options),
      done_(std::move(done))
{
    parser_.header_limit(maxRequestHeader);
    parser_.body_limit(0);
    stream_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, "tessarion-hub"); }));
}

void WebSocketHandshake::cancel()
{
    done_ = nullptr;
    timer_.cancel();
    boost::system::error_code ignored;
    stream_.next_layer().close(ignored);
}

void WebSocketHandshake::onRequest(const boost::system::error_code& error)
{
    if (!done_)
        return;
    if (late_)
        return finish(std::nullopt, "no WebSocket handshake in time");
    if (error == http::error::end_of_stream || error == asio::error::eof || error == asio::error::connection_reset)
        return finish(std::nullopt, "connection lost before its WebSocket handshake");
    if (error)
        return finish(std::nullopt, "malformed WebSocket handshake");
    const http::request<http::empty_body>& request = parser_.get();
    // A client speaks only after the hub's answer: anything sent along with the request is not WebSocket.
    if (!websocket::is_upgrade(request) || buffer_.size() != 0)
        return finish(std::nullopt, "malformed WebSocket handshake");
    std::string why;
    std::optional<asio::ip::tcp::endpoint> from = client(why);
    if (!from)
        return finish(std::nullopt, why);
    stream_.async_accept(request, [self = shared_from_this(), from](const boost::system::error_code& acceptError) {
        if (!self->done_)
            return;
        if (self->late_)
            return self->finish(std::nullopt, "no WebSocket handshake in time");
        if (acceptError)
            return self->finish(std::nullopt, "malformed WebSocket handshake");
        self->finish(from, "");
    });
}

std::optional<asio::ip::tcp::endpoint> WebSocketHandshake::client(std::string& why) const
{
    const http::request<http::empty_body>& request = parser_.get();
    if (!options_.allowedOrigins.empty()) {
        auto origin = request.find(http::field::origin);
        if (origin == request.end() ||
            std::find(options_.allowedOrigins.begin(), options_.allowedOrigins.end(),
                std::string_view(origin->value().data(), origin->value().size())) == options_.allowedOrigins.end()) {
            why = "origin not allowed";
            return std::nullopt;
        }
    }
    if (std::find(options_.trustedProxies.begin(), options_.trustedProxies.end(), peer_.address()) ==
        options_.trustedProxies.end())
        return peer_;
    // Only the last address is the proxy's own word; the ones before it came from the client. A header the
    // proxy split over several lines counts by its last line.
    std::string_view forwarded;
    for (auto [field, end] = request.equal_range("X-Forwarded-For"); field != end; ++field)
        forwarded = std::string_view(field->value().data(), field->value().size());
    std::size_t comma = forwarded.rfind(',');
    std::string_view last = trimmed(comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1));
    boost::system::error_code error;
    asio::ip::address address = asio::ip::make_address(std::string(last), error);
    if (last.empty() || error) {
        why = "malformed X-Forwarded-For";
        return std::nullopt;
    }
    // The proxy's own port stands for the client's, which the header does not carry.
    return asio::ip::tcp::endpoint(address, peer_.port());
}

void WebSocketHandshake::finish(std::optional<asio::ip::tcp::endpoint> client, std::string_view why)
{
    if (!done_)
        return;
    timer_.cancel();
    Done done = std::move(done_);
    done_ = nullptr;
    done(std::move(stream_), client, why);
}

}  // namespace tessarion::hubserver
