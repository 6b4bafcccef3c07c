// A Redis connection on asio.
#include "RedisConnection.h"

namespace tessarion::hubserver {

// Runs one Redis connection as a chain of asio handlers: connect() opens the socket and starts
// read(), which rearms itself after each batch, while command() gathers bytes that write() sends,
// one write at a time. Replies carry no tag, so waiting_ pairs them with commands by order alone.
// fail() is where an open connection ends, and handlers that complete later see open_ cleared and
// stop. Socket and timer handlers hold a shared_ptr, so one must own the object before connect()
// is called.
RedisConnection::RedisConnection(asio::io_context& io, std::string host, unsigned short port)
    : io_(io),
      host_(std::move(host)),
      port_(port),
      socket_(io),
      timer_(io)
{
}

void RedisConnection::connect(std::chrono::milliseconds timeout, std::function<void(std::string_view)> done,
    Closed onClosed, Push onPush)
{
    onClosed_ = std::move(onClosed);
    onPush_ = std::move(onPush);
    std::error_code error;
    asio::ip::address address = asio::ip::make_address(host_, error);
    if (error) {
        // Names are resolved once, blocking: this happens at start and on rejoin only.
        asio::ip::tcp::resolver resolver(io_);
        auto results = resolver.resolve(host_, std::to_string(port_), error);
        if (error || results.empty()) {
            // Posted, so that done does not run inside connect(), just as on the asynchronous
            // path.
            asio::post(io_, [done, why = "cannot resolve " + host_] { done(why); });
            return;
        }
        address = results.begin()->endpoint().address();
    }
    auto self = shared_from_this();
    timer_.expires_after(timeout);
    timer_.async_wait([self](const std::error_code& waitError) {
        // A cancelled timer arrives with an error and does nothing. On expiry the close aborts the
        // pending connect, whose handler then reports the timeout.
        if (!waitError)
            self->socket_.close();
    });
    socket_.async_connect({address, port_}, [self, done = std::move(done)](const std::error_code& connectError) {
        self->timer_.cancel();
        if (connectError) {
            std::error_code ignored;
            self->socket_.close(ignored);
            done(connectError == asio::error::operation_aborted ? "connect timed out" : connectError.message());
            return;
        }
        std::error_code ignored;
        self->socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
        // Set before done runs, because done may send commands and command() refuses them while
        // open_ is false.
        self->open_ = true;
        self->read();
        done("");
    });
}

void RedisConnection::command(const std::vector<std::string_view>& args, Reply reply)
{
    if (!open_) {
        if (reply)
            asio::post(io_, [reply = std::move(reply)] { reply(nullptr, "not connected"); });
        return;
    }
    appendCommand(out_, args);
    // An empty reply is queued too: without its slot, the next command's callback would receive
    // this command's answer.
    if (!onPush_)
        waiting_.push_back(std::move(reply));
    write();
}

void RedisConnection::write()
{
    if (writing_ || out_.empty() || !open_)
        return;
    writing_ = true;
    // The bytes being sent must not move or change until the write completes, so new commands
    // collect in out_ and leave together in the next write.
    outFlight_.swap(out_);
    asio::async_write(socket_, asio::buffer(outFlight_),
        [self = shared_from_this()](const std::error_code& error, std::size_t) {
            self->writing_ = false;
            self->outFlight_.clear();
            if (error) {
                self->fail(error.message());
                return;
            }
            self->write();
        });
}

void RedisConnection::read()
{
    socket_.async_read_some(asio::buffer(readBuffer_),
        [self = shared_from_this()](const std::error_code& error, std::size_t n) {
            if (!self->open_)
                return;
            if (error) {
                self->fail(error == asio::error::eof ? "closed by redis" : error.message());
                return;
            }
            self->in_.append(self->readBuffer_.data(), n);
            std::size_t used = 0;
            for (;;) {
                std::size_t consumed = 0;
                bool malformed = false;
                std::optional<RespValue> reply =
                    parseReply(std::string_view(self->in_).substr(used), consumed, malformed);
                if (malformed) {
                    self->fail("malformed reply");
                    return;
                }
                if (!reply)
                    break;
                used += consumed;
                if (self->onPush_) {
                    self->onPush_(*reply);
                } else if (!self->waiting_.empty()) {
                    // Taken off the queue before it runs, since the handler may itself call
                    // command() or close(), which change waiting_.
                    Reply handler = std::move(self->waiting_.front());
                    self->waiting_.pop_front();
                    if (handler)
                        handler(&*reply, reply->isError() ? std::string_view(reply->text) : std::string_view());
                }
                // A handler may have closed the connection, which empties in_; another
                // substr(used) could then throw.
                if (!self->open_)
                    return;
            }
            // Erased once per batch rather than per reply; an incomplete tail stays and is parsed
            // again from its start when more bytes arrive.
            self->in_.erase(0, used);
            self->read();
        });
}

void RedisConnection::fail(std::string_view why)
{
    if (!open_)
        return;
    // Cleared before any callback, so that a nested close() does nothing and a nested command() is
    // refused. outFlight_ is left alone because an aborted write may still refer to it.
    open_ = false;
    std::error_code ignored;
    socket_.close(ignored);
    std::deque<Reply> failed;
    failed.swap(waiting_);
    out_.clear();
    in_.clear();
    for (Reply& reply : failed)
        if (reply)
            reply(nullptr, why);
    if (onClosed_) {
        Closed closed = std::move(onClosed_);
        closed(why);
    }
}

void RedisConnection::close()
{
    fail("closed");
}

}  // namespace tessarion::hubserver
