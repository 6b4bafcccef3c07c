// Accepting for the HTTP server: connections are handed to the event loops in turn.
#include "HttpServer.h"

#include "HttpSession.h"
#include "common/Log.h"

#include <cassert>

namespace tessarion::backend {

namespace net = boost::asio;
using boost::system::error_code;
using servers::Log;

namespace {

// Builds the worker lanes and event loops, listens on the configured address and deals accepted
// connections to the loops in turn. listen() comes before run(), which starts the loop threads and
// blocks until they and the lanes have finished. The acceptor and its retry timer belong to the
// first loop, so once the threads run they are touched only there, and stop() posts its work to
// that loop.
std::vector<std::unique_ptr<net::thread_pool>> makeLanes(const std::vector<int>& sizes)
{
    assert(!sizes.empty() && "at least one lane");
    std::vector<std::unique_ptr<net::thread_pool>> lanes;
    for (const int size : sizes) lanes.push_back(std::make_unique<net::thread_pool>(static_cast<std::size_t>(size)));
    return lanes;
}

// Each loop keeps references to these three arguments, so they must be the server's own members
// and outlive the loops.
std::vector<std::unique_ptr<HttpLoop>> makeLoops(const HttpServer::Options& options, const HttpServer::Handler& handler,
    std::vector<std::unique_ptr<net::thread_pool>>& lanes)
{
    assert(options.loops >= 1 && "at least one event loop");
    std::vector<std::unique_ptr<HttpLoop>> loops;
    for (int i = 0; i < options.loops; ++i) {
        loops.push_back(std::make_unique<HttpLoop>(options, handler, lanes));
    }
    return loops;
}

}  // namespace

// The initialisers depend on member order: the loops refer to the options, handler and lanes, and
// the acceptor and timer need the first loop's io_context.
HttpServer::HttpServer(Options options, Handler handler)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      lanes_(makeLanes(options_.lanes)),
      loops_(makeLoops(options_, handler_, lanes_)),
      acceptor_(loops_.front()->io()),
      acceptRetry_(loops_.front()->io())
{
}

// Defined here because HttpLoop is only declared in the header, and destroying a unique_ptr needs
// the whole type.
HttpServer::~HttpServer() = default;

error_code HttpServer::listen()
{
    error_code error;
    const auto address = net::ip::make_address(options_.bind, error);
    if (error) return error;
    const net::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    acceptor_.open(endpoint.protocol(), error);
    // Set before bind, where it takes effect: a restarted server can then bind while old
    // connections linger in TIME_WAIT.
    if (!error) acceptor_.set_option(net::ip::tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
    if (error) {
        error_code ignored;
        // Leaves the acceptor closed after a failure, so that listen() can be called again.
        acceptor_.close(ignored);
    }
    return error;
}

unsigned short HttpServer::port() const
{
    error_code error;
    // Asks the socket, not the options, since port 0 lets the system choose. Without a bound
    // socket the answer is 0.
    return acceptor_.local_endpoint(error).port();
}

void HttpServer::run()
{
    // Queued before any loop thread exists, so this one call from the caller's thread cannot race
    // with the first loop.
    accept();
    for (auto& loop : loops_) loop->start();
    for (auto& loop : loops_) loop->join();
    // Handlers still running post their answers to loops that have ended; those answers are dropped
    // with their connections.
    for (auto& lane : lanes_) lane->join();
}

void HttpServer::stop()
{
    net::post(acceptor_.get_executor(), [this] {
        error_code ignored;
        acceptor_.close(ignored);
        acceptRetry_.cancel();
    });
    for (auto& loop : loops_) loop->stop();
}

void HttpServer::accept()
{
    HttpLoop& target = *loops_[nextLoop_];
    // With three loops the targets run 0, 1, 2, 0.
    nextLoop_ = (nextLoop_ + 1) % loops_.size();
    // The new socket is tied to the target's io_context, but this handler runs on the acceptor's
    // loop, which is why adopt() posts the socket across.
    acceptor_.async_accept(target.io(), [this, &target](const error_code& error, net::ip::tcp::socket socket) {
        if (error == net::error::operation_aborted || !acceptor_.is_open()) return;
        if (error) {
            // Typically out of file descriptors: wait a little instead of spinning.
            Log::warn("accept failed: " + error.message());
            acceptRetry_.expires_after(std::chrono::milliseconds(100));
            acceptRetry_.async_wait([this](const error_code& waitError) {
                // stop() may have closed the acceptor during the wait.
                if (!waitError && acceptor_.is_open()) accept();
            });
            return;
        }
        target.adopt(std::move(socket));
        accept();
    });
}

}  // namespace tessarion::backend
