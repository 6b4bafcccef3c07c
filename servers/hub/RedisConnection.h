// One connection to Redis on the hub's event loop: pipelined commands with a callback per reply, or, in
// subscriber mode, every message handed to one handler; over TCP or TLS, with a password when Redis asks
// for one. Nothing blocks; a lost connection fails every waiting command and reports itself once.
#pragma once

#include "Resp.h"

#include "common/Asio.h"
#include <boost/asio/ssl.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessarion::hubserver {

// How the hub proves itself to Redis and how it checks Redis.
struct RedisSecurity {
    // Set: "AUTH [user] password" before anything else (Redis 6+ users and ACLs; empty user: "default").
    std::string user;
    std::string password;
    // TLS, with the server's certificate checked against caFile (empty: the system's authorities) and
    // the host name or address it was reached by.
    bool tls = false;
    std::string caFile;
};

class RedisConnection : public std::enable_shared_from_this<RedisConnection> {
public:
    // The reply, or the failure (connection lost, or an error reply) as text.
    using Reply = std::function<void(const RespValue* reply, std::string_view failure)>;
    using Push = std::function<void(const RespValue& message)>;
    using Closed = std::function<void(std::string_view why)>;

    RedisConnection(boost::asio::io_context& io, std::string host, unsigned short port, RedisSecurity security = {});

    // Connects (and makes the TLS handshake and the AUTH) within `timeout`; `done` gets the failure (empty
    // on success). `onClosed` runs once when an open connection is lost or closed. With `onPush`, the connection is a subscriber: every reply
    // (subscription confirmations and messages) goes there and command callbacks are not used.
    void connect(std::chrono::milliseconds timeout, std::function<void(std::string_view failure)> done,
        Closed onClosed, Push onPush = {});
    // Sends a command; `reply` runs once with its answer or the failure. Without an open connection the
    // command fails at once (posted, never inside this call).
    void command(const std::vector<std::string_view>& args, Reply reply = {});
    void close();
    bool open() const { return open_; }

private:
    // After TCP: the TLS handshake and the AUTH the security asks for, then done.
    void secure(std::function<void(std::string_view failure)> done);
    void authenticate(std::function<void(std::string_view failure)> done);
    template <class Buffers, class Handler>
    void readSome(const Buffers& buffers, Handler&& handler);
    template <class Buffers, class Handler>
    void writeAll(const Buffers& buffers, Handler&& handler);
    void fail(std::string_view why);
    void read();
    void write();

    boost::asio::io_context& io_;
    std::string host_;
    unsigned short port_;
    RedisSecurity security_;
    boost::asio::ip::tcp::socket socket_;
    // With TLS: the context and the stream over socket_.
    std::unique_ptr<boost::asio::ssl::context> tlsContext_;
    std::unique_ptr<boost::asio::ssl::stream<boost::asio::ip::tcp::socket&>> tls_;
    boost::asio::steady_timer timer_;
    bool open_ = false;
    bool writing_ = false;
    std::string out_, outFlight_;
    std::string in_;
    // Read into by one read at a time; a member, not one zeroed allocation per read.
    std::array<char, 64 * 1024> readBuffer_;
    std::deque<Reply> waiting_;
    Push onPush_;
    Push pushAfterAuth_;  // a subscriber's handler, set once the AUTH reply has come
    Closed onClosed_;
};

}  // namespace tessarion::hubserver
