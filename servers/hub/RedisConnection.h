// One connection to Redis on the hub's event loop: pipelined commands with a callback per reply, or, in
// subscriber mode, every message handed to one handler. Nothing blocks; a lost connection fails every
// waiting command and reports itself once.
#pragma once

#include "Resp.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tessarion::hubserver {

class RedisConnection : public std::enable_shared_from_this<RedisConnection> {
public:
    // The reply, or the failure (connection lost, or an error reply) as text.
    using Reply = std::function<void(const RespValue* reply, std::string_view failure)>;
    using Push = std::function<void(const RespValue& message)>;
    using Closed = std::function<void(std::string_view why)>;

    RedisConnection(asio::io_context& io, std::string host, unsigned short port);

    // Connects within `timeout`; `done` gets the failure (empty on success). `onClosed` runs once when an
    // open connection is lost or closed. With `onPush`, the connection is a subscriber: every reply
    // (subscription confirmations and messages) goes there and command callbacks are not used.
    void connect(std::chrono::milliseconds timeout, std::function<void(std::string_view failure)> done,
        Closed onClosed, Push onPush = {});
    // Sends a command; `reply` runs once with its answer or the failure. Without an open connection the
    // command fails at once (posted, never inside this call).
    void command(const std::vector<std::string_view>& args, Reply reply = {});
    void close();
    bool open() const { return open_; }

private:
    void fail(std::string_view why);
    void read();
    void write();

    asio::io_context& io_;
    std::string host_;
    unsigned short port_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer timer_;
    bool open_ = false;
    bool writing_ = false;
    std::string out_, outFlight_;
    std::string in_;
    // Read into by one read at a time; a member, not one zeroed allocation per read.
    std::array<char, 64 * 1024> readBuffer_;
    std::deque<Reply> waiting_;
    Push onPush_;
    Closed onClosed_;
};

}  // namespace tessarion::hubserver
