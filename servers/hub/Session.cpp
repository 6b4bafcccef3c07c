// One hub connection: input through the frame parser into the routing, output through a bounded queue.
#include "Session.h"

#include "HubServer.h"
#include "base/Verify.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>

#include <sys/socket.h>
#include <sys/uio.h>

namespace tessarion::hubserver {

namespace {

// Reads per readiness event before other sessions get their turn.
constexpr int maxReadsPerWakeup = 4;
// Output below which a session is never near its cap.
constexpr std::size_t smallOutput = 16 * 1024;
// Output past which a session's next write should not wait for more (a quarter of the cap by default).
constexpr std::size_t urgentOutput = 256 * 1024;

}  // namespace

Session::Session(HubServer& server, boost::asio::ip::tcp::socket socket, ClientId id, Limits limits,
    const boost::asio::ip::tcp::endpoint& client, Transport transport)
    : server_(server),
      limits_(limits),
      socket_(std::move(socket)),
      webSocket_(transport == Transport::WebSocket ? std::make_unique<WebSocketFrames>() : nullptr),
      id_(id),
      peer_(client.address().to_string() + ":" + std::to_string(client.port())),
      address_(client.address().to_string())
{
    VERIFY(limits_.maxPendingOutput >= smallOutput, "admit() reads the cap only past smallOutput");
}

void Session::start(const KeepAlive& keepAlive)
{
    boost::system::error_code ignored;
    socket_.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    // A fixed kernel send buffer instead of one that grows to megabytes: a thousand connections that do not
    // read would otherwise hold gigabytes of kernel memory and push every connection of the machine into
    // the kernel's memory pressure. What does not fit waits in the output (bounded, see deliver()).
    socket_.set_option(boost::asio::socket_base::send_buffer_size(limits_.kernelSendBuffer), ignored);
    socket_.set_option(boost::asio::socket_base::receive_buffer_size(limits_.kernelReceiveBuffer), ignored);
    applyKeepAlive(socket_, keepAlive);
    socket_.non_blocking(true, ignored);
    waitForInput();
}

void Session::waitForInput()
{
    // Waiting for readiness instead of reading into a buffer of our own keeps idle connections small: all
    // sessions read into the server's one scratch buffer when data is there.
    socket_.async_wait(boost::asio::ip::tcp::socket::wait_read,
        [self = shared_from_this()](const boost::system::error_code& error) { self->onReadable(error); });
}

void Session::onReadable(const boost::system::error_code& error)
{
    if (closed_)
        return;
    if (error) {
        close("read error");
        return;
    }
    turnEnds_ = Clock::now() + limits_.maxTurn;
    std::span<char> scratch = server_.scratch();
    for (int i = 0; i < maxReadsPerWakeup; ++i) {
        boost::system::error_code readError;
        std::size_t n = socket_.read_some(boost::asio::buffer(scratch.data(), scratch.size()), readError);
        if (readError == boost::asio::error::would_block || readError == boost::asio::error::try_again)
            break;
        if (readError == boost::asio::error::eof) {
            close("closed by peer");
            return;
        }
        if (readError) {
            close("read error");
            return;
        }
        std::optional<std::string_view> stream = unwrap(std::span<char>(scratch.data(), n));
        // Read again even after a short read: what arrived while this one was relayed then goes out in the
        // same flush pass, in fewer and larger writes, at the cost of a read that finds nothing.
        if (!stream || !take(*stream))
            return;
    }
    waitForInput();
}

std::optional<std::string_view> Session::unwrap(std::span<char> read)
{
    if (!webSocket_)
        return std::string_view(read.data(), read.size());
    WebSocketFrames::Decoded decoded = webSocket_->decode(read);
    switch (decoded.error) {
        case WebSocketFrames::Error::None:
            break;
        case WebSocketFrames::Error::TextMessage:
            close("text message");
            return std::nullopt;
        case WebSocketFrames::Error::ProtocolError:
            close("WebSocket protocol error");
            return std::nullopt;
        case WebSocketFrames::Error::MessageTooLong:
            close("message too long");
            return std::nullopt;
        case WebSocketFrames::Error::ClosedByPeer:
            close("closed by peer");
            return std::nullopt;
    }
    // A ping's answer.
    if (webSocket_->controlWaiting())
        queued();
    return std::string_view(read.data(), decoded.bytes);
}

bool Session::take(std::string_view bytes)
{
    bool completed = false;
    bool overBudget = false;
    bool turnOver = false;
    long sinceClock = 0;
    FrameError frameError = parser_.feed(bytes, [&](FrameKind kind, std::string_view body) {
        completed = true;
        long work = static_cast<long>(std::max<std::size_t>(1, server_.onFrame(*this, kind, body)));
        workInWindow_ += work;
        // The clock is read now and then: a frame to one receiver costs less than reading it.
        sinceClock += work;
        if (sinceClock >= 64) {
            sinceClock = 0;
            turnOver = Clock::now() >= turnEnds_;
        }
        if (closed_)
            return false;
        // A flood of frames, or of payloads to a large channel, must not take the loop from everyone else:
        // the rest waits in the parser.
        overBudget = workInWindow_ > limits_.maxDeliveriesPerSecond;
        return !overBudget && !turnOver;
    });
    if (frameError != FrameError::None) {
        close(describe(frameError));
        return false;
    }
    if (closed_)
        return false;
    noteProgress(completed);
    if (overBudget) {
        server_.pauseReading(shared_from_this(), windowStart_ + std::chrono::seconds(1));
        return false;
    }
    if (turnOver) {
        // Behind the handlers already due, so every other ready connection is read first.
        server_.inputContinues();
        boost::asio::post(socket_.get_executor(), [self = shared_from_this()] {
            self->server_.inputResumed();
            self->goOn();
        });
        return false;
    }
    return true;
}

void Session::resumeReading()
{
    windowStart_ = Clock::now();
    workInWindow_ = 0;
    goOn();
}

void Session::goOn()
{
    turnEnds_ = Clock::now() + limits_.maxTurn;
    if (!closed_ && take({}))
        waitForInput();
}

void Session::noteProgress(bool completedFrame)
{
    Clock::time_point now = Clock::now();
    if (completedFrame)
        lastFrame_ = now;
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        workInWindow_ = 0;
    }
    // A frame left unfinished began after the last complete one (or is the one still trickling in).
    if (parser_.buffered() == 0)
        frameStarted_.reset();
    else if (completedFrame || !frameStarted_)
        frameStarted_ = now;
}

bool Session::admit(std::size_t bytes)
{
    if (closed_)
        return false;
    // The cap is read only near it: it is not in the session's first cache line.
    if (pending_ + bytes > smallOutput && pending_ + bytes > limits_.maxPendingOutput) {
        close("slow consumer");
        return false;
    }
    return true;
}

void Session::deliver(std::string_view frame)
{
    if (!admit(frame.size()))
        return;
    OutputPool& pool = server_.outputPool();
    if (out_.empty() && out_.capacity() == 0)
        out_ = pool.takeList();
    if (out_.empty() || out_.back().shared || out_.back().chunk.size() + frame.size() > OutputPool::chunkSize)
        out_.push_back(OutputPiece{pool.takeChunk(), nullptr});
    std::string& chunk = out_.back().chunk;
    // Grown to powers of two, which the string keeps exactly, so that a chunk stays within the size the
    // pool keeps (a chunk the pool gave back up would be taken from the allocator again).
    std::size_t needed = chunk.size() + frame.size();
    if (needed > chunk.capacity())
        chunk.reserve(needed <= OutputPool::chunkSize ? std::bit_ceil(needed) : needed);
    chunk.append(frame);
    pending_ += frame.size();
    server_.outputGrew(frame.size());
    queued();
}

void Session::deliverShared(const SharedFrame& frame)
{
    if (!admit(frame->size()))
        return;
    if (out_.empty() && out_.capacity() == 0)
        out_ = server_.outputPool().takeList();
    out_.push_back(OutputPiece{{}, frame});
    pending_ += frame->size();
    server_.sharedFrameHeld(frame);
    queued();
}

void Session::queued()
{
    if (pending_ >= urgentOutput)
        server_.flushSoon();
    if (!waitingToWrite_ && !flushQueued_) {
        flushQueued_ = true;
        server_.scheduleFlush(shared_from_this());
    }
}

void Session::flush()
{
    flushQueued_ = false;
    if (!closed_ && !waitingToWrite_ && (first_ < out_.size() || (webSocket_ && webSocket_->controlWaiting())))
        writeOut();
}

void Session::writeOut()
{
    // Written at once from the flush pass on the non-blocking socket: the memory is free again before the
    // next frame is relayed, rather than held until a completion handler runs.
    constexpr std::size_t maxPieces = 256;
    for (;;) {
        std::array<iovec, maxPieces + 1> pieces;
        std::size_t count = 0;
        std::size_t total = 0;
        // Over WebSocket: control frames and the next message's header first, and no more of the output
        // than the message being written holds.
        const std::string_view prefix = webSocket_ ? webSocket_->prefix(pending_) : std::string_view();
        std::size_t room = webSocket_ ? webSocket_->messageLeft() : pending_;
        if (!prefix.empty())
            pieces[count++] = iovec{const_cast<char*>(prefix.data()), prefix.size()};
        for (std::size_t i = first_; i < out_.size() && count < pieces.size() && room > 0; ++i, ++count) {
            std::string_view bytes = out_[i].bytes();
            if (i == first_)
                bytes.remove_prefix(sentOfFirst_);
            bytes = bytes.substr(0, room);
            pieces[count] = iovec{const_cast<char*>(bytes.data()), bytes.size()};
            total += bytes.size();
            room -= bytes.size();
        }
        if (count == 0)
            break;
        total += prefix.size();
        msghdr message{};
        message.msg_iov = pieces.data();
        message.msg_iovlen = count;
        ssize_t sent = ::sendmsg(socket_.native_handle(), &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            close("write error");
            return;
        }
        if (sent > 0) {
            std::size_t data = static_cast<std::size_t>(sent);
            if (webSocket_) {
                const std::size_t ofPrefix = std::min(data, prefix.size());
                data -= ofPrefix;
                webSocket_->written(ofPrefix, data);
            }
            if (data > 0)
                consume(data);
        }
        if (sent < 0 || static_cast<std::size_t>(sent) < total) {
            // The kernel's buffer is full: the rest goes when the peer has read some.
            waitingToWrite_ = true;
            socket_.async_wait(boost::asio::ip::tcp::socket::wait_write, [self = shared_from_this()](const boost::system::error_code& error) {
                self->waitingToWrite_ = false;
                if (self->closed_)
                    return;
                if (error)
                    self->close("write error");
                else
                    self->writeOut();
            });
            return;
        }
    }
    quiet();
}

void Session::consume(std::size_t bytes)
{
    pending_ -= bytes;
    std::size_t copied = 0;
    while (bytes > 0) {
        OutputPiece& piece = out_[first_];
        std::size_t left = piece.bytes().size() - sentOfFirst_;
        if (!piece.shared)
            copied += std::min(bytes, left);
        if (bytes < left) {
            sentOfFirst_ += bytes;
            break;
        }
        bytes -= left;
        release(piece);
        ++first_;
        sentOfFirst_ = 0;
    }
    server_.outputShrank(copied);
    // A backlog that never empties must not keep the written pieces in front of it.
    if (first_ >= 64 && first_ * 2 >= out_.size()) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
}

void Session::release(OutputPiece& piece)
{
    if (piece.shared) {
        server_.sharedFrameReleased(piece.shared);
        piece.shared.reset();
    } else {
        server_.outputPool().giveChunk(std::move(piece.chunk));
    }
}

void Session::quiet()
{
    out_.clear();
    first_ = 0;
    sentOfFirst_ = 0;
    server_.outputPool().giveList(std::move(out_));
    out_ = std::vector<OutputPiece>();
}

void Session::close(std::string_view reason)
{
    if (closed_)
        return;
    closed_ = true;
    resetOnClose_ = pending_ > 0;
    // No write holds the output (writes complete in writeOut), so it goes back at once.
    consume(pending_);
    quiet();
    server_.forget(id_, reason);
    server_.closeLater(shared_from_this());
}

void Session::closeSocket()
{
    boost::system::error_code ignored;
    // Output still waiting means a peer that does not read: reset the connection, so that the kernel does
    // not keep what it holds for it while trying to deliver it after the close.
    if (resetOnClose_)
        socket_.set_option(boost::asio::socket_base::linger(true, 0), ignored);
    else
        socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

}  // namespace tessarion::hubserver
