// The backend's HTTP/1.1 side: event loops on Boost.Asio read and write every connection (Boost.Beast
// parses and serialises), and a pool of worker threads runs the handler, so a slow or idle connection
// costs a little memory and never a thread, and blocking work never stalls a loop.
#pragma once

// Boost 1.74's coroutine support uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarion::backend {

class HttpLoop;

struct HttpAnswer {
    unsigned status = 200;
    std::string_view contentType = "text/plain; charset=utf-8";
    std::string body;
    // Set: a refusalHeader with this value (why a "Greska" was given, for the game).
    std::string_view refusal;
};

inline constexpr std::string_view refusalHeader = "X-Tessarion-Refused";

// What every connection must keep to.
struct HttpLimits {
    // The request line and headers of each request must be complete within this time of the connection
    // becoming ready for it (accepted, or the previous answer written), else the connection is closed.
    // An answer must be taken by the client within the same time.
    std::chrono::milliseconds requestTime{10'000};
    std::size_t lineBytes = 8 * 1024;     // request line, without its line break
    std::size_t headerBytes = 16 * 1024;  // request line and headers together
};

class HttpServer {
public:
    // Runs on a worker thread, several at once: target is the request target as sent ("/path?query"),
    // address the client's IP address.
    using Handler = std::function<HttpAnswer(std::string_view target, const std::string& address)>;
    // Requests are answered on lanes, each a pool of worker threads of its own, so that slow work of
    // one kind (password hashing) cannot hold up the rest. Picks the lane of a request target; called on
    // an event loop, so it must be quick.
    using LaneOf = std::function<std::size_t(std::string_view target)>;
    // Runs on an event loop: the answer to a request that needs no blocking work, or nothing to have a
    // worker run the Handler. Answering there saves the trip to a worker thread and back; it must be
    // quick and never wait.
    using AtOnce = std::function<std::optional<HttpAnswer>(std::string_view target, const std::string& address)>;

    struct Options {
        std::string bind = "127.0.0.1";
        int port = 0;  // 0: any free port; see port()
        int loops = 1;
        std::vector<int> lanes{16};  // worker threads of each lane
        LaneOf laneOf;               // nothing: every request on lane 0
        AtOnce atOnce;               // nothing: every request to a worker
        HttpLimits limits;
        // Reverse proxies whose requests carry the client's address as the last entry of
        // X-Forwarded-For; from any other peer the header is ignored.
        std::vector<std::string> trustedProxies;
        // Origins (scheme://host[:port], as browsers send them) of web pages allowed to read the answers:
        // they get the CORS headers and an answer to their preflight. Empty: no page of another origin may.
        std::vector<std::string> allowedOrigins;
    };

    HttpServer(Options options, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens. Returns the failure, if any; nothing is served before run().
    boost::system::error_code listen();
    // The port actually listened on.
    unsigned short port() const;
    // Serves until stop(); returns when every connection is closed and every handler has ended.
    void run();
    // Stops accepting and closes every connection. Safe from any thread.
    void stop();

private:
    void accept();

    Options options_;
    Handler handler_;
    std::vector<std::unique_ptr<boost::asio::thread_pool>> lanes_;
    std::vector<std::unique_ptr<HttpLoop>> loops_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptRetry_;
    std::size_t nextLoop_ = 0;
};

}  // namespace tessarion::backend
