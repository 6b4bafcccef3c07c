// A Redis connection on asio.
#include "RedisConnection.h"

namespace tessarion::hubserver {

RedisConnection::RedisConnection(boost::asio::io_context& io, std::string host, unsigned short port, RedisSecurity security)
    : io_(io),
      host_(std::move(host)),
      port_(port),
      security_(std::move(security)),
      socket_(io),
      timer_(io)
{
}

template <class Buffers, class Handler>
void RedisConnection::readSome(const Buffers& buffers, Handler&& handler)
{
    if (tls_)
        tls_->async_read_some(buffers, std::forward<Handler>(handler));
    else
        socket_.async_read_some(buffers, std::forward<Handler>(handler));
}

template <class Buffers, class Handler>
void RedisConnection::writeAll(const Buffers& buffers, Handler&& handler)
{
    if (tls_)
        boost::asio::async_write(*tls_, buffers, std::forward<Handler>(handler));
    else
        boost::asio::async_write(socket_, buffers, std::forward<Handler>(handler));
}

void RedisConnection::connect(std::chrono::milliseconds timeout, std::function<void(std::string_view)> done,
    Closed onClosed, Push onPush)
{
    onClosed_ = std::move(onClosed);
    // The time-out covers the handshake and the AUTH too: it ends when done is told.
    done = [self = shared_from_this(), done = std::move(done)](std::string_view failure) {
        self->timer_.cancel();
        done(failure);
    };
    // Until the AUTH reply has come, replies go to the waiting commands.
    pushAfterAuth_ = std::move(onPush);
    boost::system::error_code error;
    boost::asio::ip::address address = boost::asio::ip::make_address(host_, error);
    if (error) {
        // Names are resolved once, blocking: this happens at start and on rejoin only.
        boost::asio::ip::tcp::resolver resolver(io_);
        auto results = resolver.resolve(host_, std::to_string(port_), error);
        if (error || results.empty()) {
            boost::asio::post(io_, [done, why = "cannot resolve " + host_] { done(why); });
            return;
        }
        address = results.begin()->endpoint().address();
    }
    auto self = shared_from_this();
    timer_.expires_after(timeout);
    timer_.async_wait([self](const boost::system::error_code& waitError) {
        if (!waitError)
            self->socket_.close();
    });
    socket_.async_connect({address, port_}, [self, done = std::move(done)](const boost::system::error_code& connectError) {
        if (connectError) {
            boost::system::error_code ignored;
            self->socket_.close(ignored);
            done(connectError == boost::asio::error::operation_aborted ? "connect timed out" : connectError.message());
            return;
        }
        boost::system::error_code ignored;
        self->socket_.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
        self->secure(std::move(done));
    });
}

void RedisConnection::secure(std::function<void(std::string_view)> done)
{
    if (!security_.tls)
        return authenticate(std::move(done));
    tlsContext_ = std::make_unique<boost::asio::ssl::context>(boost::asio::ssl::context::tls_client);
    tlsContext_->set_options(boost::asio::ssl::context::no_tlsv1 | boost::asio::ssl::context::no_tlsv1_1);
    boost::system::error_code error;
    if (security_.caFile.empty())
        tlsContext_->set_default_verify_paths(error);
    else
        tlsContext_->load_verify_file(security_.caFile, error);
    if (error) {
        boost::system::error_code ignored;
        socket_.close(ignored);
        done("cannot read the authorities " + (security_.caFile.empty() ? "of the system" : security_.caFile) + ": " +
            error.message());
        return;
    }
    tls_ = std::make_unique<boost::asio::ssl::stream<boost::asio::ip::tcp::socket&>>(socket_, *tlsContext_);
    tls_->set_verify_mode(boost::asio::ssl::verify_peer);
    tls_->set_verify_callback(boost::asio::ssl::host_name_verification(host_));
    SSL_set_tlsext_host_name(tls_->native_handle(), host_.c_str());
    tls_->async_handshake(boost::asio::ssl::stream_base::client,
        [self = shared_from_this(), done = std::move(done)](const boost::system::error_code& handshakeError) {
            if (handshakeError) {
                boost::system::error_code ignored;
                self->socket_.close(ignored);
                done("TLS: " + handshakeError.message());
                return;
            }
            self->authenticate(std::move(done));
        });
}

void RedisConnection::authenticate(std::function<void(std::string_view)> done)
{
    open_ = true;
    read();
    if (security_.password.empty()) {
        onPush_ = std::move(pushAfterAuth_);
        done("");
        return;
    }
    std::vector<std::string_view> args = {"AUTH"};
    if (!security_.user.empty())
        args.push_back(security_.user);
    args.push_back(security_.password);
    command(args, [self = shared_from_this(), done = std::move(done)](const RespValue* reply, std::string_view failure) {
        if (!failure.empty()) {
            // Redis's reason ("WRONGPASS ..."), never the password; or the connection's end.
            const std::string why = reply ? "AUTH refused: " + std::string(failure) : std::string(failure);
            self->onClosed_ = nullptr;  // a connection that never opened is reported through done alone
            self->fail(why);
            done(why);
            return;
        }
        self->onPush_ = std::move(self->pushAfterAuth_);
        done("");
    });
}

void RedisConnection::command(const std::vector<std::string_view>& args, Reply reply)
{
    if (!open_) {
        if (reply)
            boost::asio::post(io_, [reply = std::move(reply)] { reply(nullptr, "not connected"); });
        return;
    }
    appendCommand(out_, args);
    if (!onPush_)
        waiting_.push_back(std::move(reply));
    write();
}

void RedisConnection::write()
{
    if (writing_ || out_.empty() || !open_)
        return;
    writing_ = true;
    outFlight_.swap(out_);
    writeAll(boost::asio::buffer(outFlight_),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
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
    readSome(boost::asio::buffer(readBuffer_),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t n) {
            if (!self->open_)
                return;
            if (error) {
                self->fail(error == boost::asio::error::eof || error == boost::asio::ssl::error::stream_truncated ? "closed by redis"
                                                                                                                  : error.message());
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
                    Reply handler = std::move(self->waiting_.front());
                    self->waiting_.pop_front();
                    if (handler)
                        handler(&*reply, reply->isError() ? std::string_view(reply->text) : std::string_view());
                }
                if (!self->open_)
                    return;
            }
            self->in_.erase(0, used);
            self->read();
        });
}

void RedisConnection::fail(std::string_view why)
{
    if (!open_)
        return;
    open_ = false;
    boost::system::error_code ignored;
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
