// Inside the HTTP server: one event loop thread with the connections it owns, and one connection,
// which reads a request, answers it at once or has a worker answer it, and writes the answer, one
// request at a time.
#pragma once

#include "HttpServer.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstdint>
#include <optional>
#include <thread>
#include <unordered_map>

namespace tessarion::backend {

class HttpSession;

class HttpLoop {
public:
    using Clock = std::chrono::steady_clock;

    HttpLoop(const HttpServer::Options& options, const HttpServer::Handler& handler,
        std::vector<std::unique_ptr<boost::asio::thread_pool>>& lanes);

    boost::asio::io_context& io() { return io_; }
    // Starts the loop's thread and its deadline sweep.
    void start();
    // Takes a connection accepted on this loop's io_context. Safe from any thread.
    void adopt(boost::asio::ip::tcp::socket socket);
    // Closes every connection and the sweep; the thread ends once pending handlers drain. Safe from any
    // thread.
    void stop();
    void join();

    // --- For sessions, on the loop's thread ---
    void forget(std::uint64_t id);
    const HttpLimits& limits() const { return options_.limits; }
    // The client's address: the peer's, or for a trusted proxy the last X-Forwarded-For entry when it
    // is an address.
    std::string clientAddress(const std::string& peer, std::string_view forwardedFor) const;
    // True when answers to a page of this origin carry the CORS headers.
    bool allowsOrigin(std::string_view origin) const;
    // True when the server is told of any page origin: answers then vary by Origin.
    bool crossOrigin() const { return !options_.allowedOrigins.empty(); }
    const HttpServer::Handler& handler() const { return handler_; }
    const HttpServer::AtOnce& atOnce() const { return options_.atOnce; }
    // The workers of the lane that answers target.
    boost::asio::thread_pool& workersFor(std::string_view target);

private:
    void scheduleSweep();

    const HttpServer::Options& options_;
    const HttpServer::Handler& handler_;
    std::vector<std::unique_ptr<boost::asio::thread_pool>>& lanes_;
    boost::asio::io_context io_{1};
    boost::asio::steady_timer sweepTimer_{io_};
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpSession>> sessions_;
    std::uint64_t nextId_ = 1;
    bool stopped_ = false;
    std::thread thread_;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    using Clock = HttpLoop::Clock;

    HttpSession(HttpLoop& loop, boost::asio::ip::tcp::socket socket, std::uint64_t id);

    // Starts reading the first request. The session keeps itself alive through its pending operations.
    void start();
    // Closes the socket and has the loop forget the session; further calls do nothing.
    void close();
    // True when the request being read, or the answer being written, is past its deadline. A request
    // being answered by a worker has no deadline.
    bool overdue(Clock::time_point now) const { return now >= deadline_; }

private:
    // Parses the next request from what has arrived, reading more while its header is incomplete.
    void readRequest();
    void onRead(const boost::system::error_code& error, std::size_t bytes);
    // The buffer's start holds a whole header: checks it and answers at once or hands the request to a
    // worker.
    void onHeader();
    // Answers status without reading further and closes after writing.
    void refuse(unsigned status);
    // The answer to a browser's preflight for an allowed origin: GET and HEAD, no request headers.
    void answerPreflight(const boost::beast::http::request<boost::beast::http::empty_body>& request, bool keepAlive);
    void answer(HttpAnswer answer, bool keepAlive, bool headOnly);
    void onWritten(const boost::system::error_code& error, bool keepAlive);
    // True when what has arrived of the request line is already longer than the limit.
    bool lineTooLong();

    HttpLoop& loop_;
    boost::asio::ip::tcp::socket socket_;
    std::uint64_t id_;
    std::string address_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    // The current request's Origin when it is allowed, else empty.
    std::string origin_;
    bool preflight_ = false;  // the current request is a preflight being answered
    Clock::time_point deadline_ = Clock::time_point::max();
    bool lineSeen_ = false;        // the current request's line has arrived whole
    std::size_t headerBytes_ = 0;  // of the current request's header, taken by the parser so far
    bool closed_ = false;
};

}  // namespace tessarion::backend
