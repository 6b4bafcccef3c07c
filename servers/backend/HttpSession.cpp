// One event loop of the HTTP server and the connections it owns.
#include "HttpSession.h"

#include "common/Log.h"

#include <algorithm>
#include <cassert>

namespace tessarion::backend {

namespace net = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using servers::Log;

namespace {

// Bytes asked of the socket per read: a whole ordinary request, without one large buffer per
// connection.
constexpr std::size_t readChunk = 4096;

std::chrono::milliseconds sweepInterval(std::chrono::milliseconds limit)
{
    // Often enough that a connection is closed within about a quarter of the limit after it expires.
    return std::clamp(limit / 4, std::chrono::milliseconds(20), std::chrono::milliseconds(250));
}

}  // namespace

HttpLoop::HttpLoop(const HttpServer::Options& options, const HttpServer::Handler& handler,
    std::vector<std::unique_ptr<net::thread_pool>>& lanes)
    : options_(options),
      handler_(handler),
      lanes_(lanes)
{
}

std::string HttpLoop::clientAddress(const std::string& peer, std::string_view forwardedFor) const
{
    const auto& proxies = options_.trustedProxies;
    if (forwardedFor.empty() || std::find(proxies.begin(), proxies.end(), peer) == proxies.end()) return peer;
    // The proxy appends the address it saw, so the last entry is the one it vouches for.
    std::string_view last = forwardedFor.substr(forwardedFor.find_last_of(',') + 1);
    while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
    while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
    error_code error;
    const auto address = net::ip::make_address(std::string(last), error);
    return error ? peer : address.to_string();
}

bool HttpLoop::allowsOrigin(std::string_view origin) const
{
    const auto& origins = options_.allowedOrigins;
    return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
}

net::thread_pool& HttpLoop::workersFor(std::string_view target)
{
    const std::size_t lane = options_.laneOf ? options_.laneOf(target) : 0;
    assert(lane < lanes_.size() && "a lane that exists");
    return *lanes_[lane];
}

void HttpLoop::start()
{
    scheduleSweep();
    thread_ = std::thread([this] { io_.run(); });
}

void HttpLoop::adopt(net::ip::tcp::socket socket)
{
    net::post(io_, [this, socket = std::move(socket)]() mutable {
        if (stopped_) return;
        const std::uint64_t id = nextId_++;
        auto session = std::make_shared<HttpSession>(*this, std::move(socket), id);
        sessions_.emplace(id, session);
        session->start();
    });
}

void HttpLoop::stop()
{
    net::post(io_, [this] {
        stopped_ = true;
        sweepTimer_.cancel();
        std::vector<std::shared_ptr<HttpSession>> all;
        all.reserve(sessions_.size());
        for (auto& entry : sessions_) all.push_back(entry.second);
        for (auto& session : all) session->close();
    });
}

void HttpLoop::join()
{
    if (thread_.joinable()) thread_.join();
}

void HttpLoop::forget(std::uint64_t id)
{
    // Deferred: close() may run while the sweep or stop() walks the table.
    net::post(io_, [this, id] { sessions_.erase(id); });
}

void HttpLoop::scheduleSweep()
{
    sweepTimer_.expires_after(sweepInterval(limits().requestTime));
    sweepTimer_.async_wait([this](const error_code& error) {
        if (error || stopped_) return;
        // One timer for all connections rather than one per connection re-armed on every read. O(connections).
        const auto now = Clock::now();
        std::vector<std::shared_ptr<HttpSession>> late;
        for (auto& [id, session] : sessions_) {
            if (session->overdue(now)) late.push_back(session);
        }
        for (auto& session : late) session->close();
        scheduleSweep();
    });
}

HttpSession::HttpSession(HttpLoop& loop, net::ip::tcp::socket socket, std::uint64_t id)
    : loop_(loop),
      socket_(std::move(socket)),
      id_(id),
      buffer_(loop.limits().headerBytes)
{
    error_code error;
    address_ = socket_.remote_endpoint(error).address().to_string();
    // Without this a short answer can wait for the client's delayed acknowledgement of the last one.
    socket_.set_option(net::ip::tcp::no_delay(true), error);
}

void HttpSession::start()
{
    deadline_ = Clock::now() + loop_.limits().requestTime;
    readRequest();
}

void HttpSession::close()
{
    if (closed_) return;
    closed_ = true;
    deadline_ = Clock::time_point::max();
    error_code ignored;
    socket_.shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    loop_.forget(id_);
}

bool HttpSession::lineTooLong()
{
    if (lineSeen_) return false;
    const auto* data = static_cast<const char*>(buffer_.data().data());
    const std::string_view arrived(data, buffer_.size());
    // The line may end in "\r\n": the limit plus two bytes must hold its end.
    const std::size_t lineEnd = arrived.substr(0, loop_.limits().lineBytes + 2).find('\n');
    if (lineEnd == std::string_view::npos) return arrived.size() > loop_.limits().lineBytes + 1;
    const std::size_t lineLength = lineEnd > 0 && arrived[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    // The parser may take the line before the headers are complete; it is checked once, here.
    lineSeen_ = true;
    return lineLength > loop_.limits().lineBytes;
}

void HttpSession::readRequest()
{
    if (!parser_) {
        parser_.emplace();
        origin_.clear();
        preflight_ = false;
        lineSeen_ = false;
        headerBytes_ = 0;
        // The parser holds the fields after the line to about this (its count is a few bytes loose);
        // the exact limit for line and fields together is checked once the header is complete.
        parser_->header_limit(static_cast<std::uint32_t>(loop_.limits().headerBytes));
    }
    if (buffer_.size() > 0) {
        if (lineTooLong()) return refuse(414);
        error_code error;
        const std::size_t used = parser_->put(buffer_.data(), error);
        buffer_.consume(used);
        headerBytes_ += used;
        if (!error && parser_->is_header_done()) {
            return headerBytes_ > loop_.limits().headerBytes ? refuse(431) : onHeader();
        }
        if (error == http::error::header_limit) return refuse(431);
        if (error && error != http::error::need_more) return refuse(400);
    }
    const std::size_t room = buffer_.max_size() - buffer_.size();
    if (room == 0) return refuse(431);
    socket_.async_read_some(buffer_.prepare(std::min(room, readChunk)),
        [self = shared_from_this()](const error_code& error, std::size_t bytes) { self->onRead(error, bytes); });
}

void HttpSession::onRead(const error_code& error, std::size_t bytes)
{
    if (closed_) return;
    if (error) return close();
    buffer_.commit(bytes);
    readRequest();
}

void HttpSession::onHeader()
{
    const bool hasBody = !parser_->is_done();
    auto request = parser_->release();
    parser_.reset();
    const auto origin = request[http::field::origin];
    origin_ = loop_.allowsOrigin(std::string_view(origin.data(), origin.size())) ? std::string(origin) : std::string();
    const http::verb method = request.method();
    if (method == http::verb::options && !origin_.empty() && !hasBody) return answerPreflight(request, request.keep_alive());
    if (method != http::verb::get && method != http::verb::head) return refuse(405);
    // A body is nothing these scripts take; it is not read, so the connection cannot go on.
    if (hasBody) return refuse(400);
    const bool keepAlive = request.keep_alive();
    const bool headOnly = method == http::verb::head;
    deadline_ = Clock::time_point::max();
    std::string target(request.target());
    const auto forwarded = request["X-Forwarded-For"];
    std::string client = loop_.clientAddress(address_, std::string_view(forwarded.data(), forwarded.size()));
    if (const auto& atOnce = loop_.atOnce()) {
        if (auto ready = atOnce(target, client)) return answer(std::move(*ready), keepAlive, headOnly);
    }
    net::thread_pool& workers = loop_.workersFor(target);
    net::post(workers, [self = shared_from_this(), target = std::move(target), client = std::move(client), keepAlive, headOnly]() mutable {
        HttpAnswer answer = self->loop_.handler()(target, client);
        net::post(self->socket_.get_executor(), [self, answer = std::move(answer), keepAlive, headOnly]() mutable {
            self->answer(std::move(answer), keepAlive, headOnly);
        });
    });
}

void HttpSession::refuse(unsigned status)
{
    // What is left unread stays unread: the connection ends after this answer.
    answer(HttpAnswer{status, "text/plain; charset=utf-8", {}}, false, false);
}

void HttpSession::answerPreflight(const http::request<http::empty_body>& request, bool keepAlive)
{
    const auto asked = request[http::field::access_control_request_method];
    // Our requests are simple GETs: no other method and no header of the page's own is allowed.
    if ((asked != "GET" && asked != "HEAD") || request.count(http::field::access_control_request_headers) > 0)
        return refuse(405);
    preflight_ = true;
    answer(HttpAnswer{204, "text/plain; charset=utf-8", {}}, keepAlive, false);
}

void HttpSession::answer(HttpAnswer answer, bool keepAlive, bool headOnly)
{
    if (closed_) return;
    response_ = {};
    response_.result(answer.status);
    response_.version(11);
    // A cache between the page and us must not hand one origin's answer to another.
    if (loop_.crossOrigin()) response_.set(http::field::vary, "Origin");
    if (!origin_.empty()) {
        response_.set(http::field::access_control_allow_origin, origin_);
        // The game reads why a "Greska" was given from this header.
        response_.set(http::field::access_control_expose_headers,
            boost::beast::string_view(refusalHeader.data(), refusalHeader.size()));
        if (preflight_) {
            response_.set(http::field::access_control_allow_methods, "GET, HEAD");
            response_.set(http::field::access_control_max_age, "600");
        }
    }
    response_.set(http::field::content_type,
        boost::beast::string_view(answer.contentType.data(), answer.contentType.size()));
    if (!answer.refusal.empty())
        response_.set(boost::beast::string_view(refusalHeader.data(), refusalHeader.size()),
            boost::beast::string_view(answer.refusal.data(), answer.refusal.size()));
    response_.keep_alive(keepAlive);
    response_.body() = std::move(answer.body);
    response_.prepare_payload();
    // A HEAD answer announces the length of the body it leaves out.
    if (headOnly) response_.body().clear();
    deadline_ = Clock::now() + loop_.limits().requestTime;
    http::async_write(socket_, response_, [self = shared_from_this(), keepAlive](const error_code& error, std::size_t) {
        self->onWritten(error, keepAlive);
    });
}

void HttpSession::onWritten(const error_code& error, bool keepAlive)
{
    if (closed_) return;
    if (error || !keepAlive) return close();
    deadline_ = Clock::now() + loop_.limits().requestTime;
    readRequest();
}

}  // namespace tessarion::backend
