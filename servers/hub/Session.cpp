// One hub connection: input through the frame parser into the routing, output through a bounded queue.
#include "Session.h"

#include "HubServer.h"

#include <algorithm>

namespace tessarion::hubserver {

namespace {

// Reads per readiness event before other sessions get their turn.
constexpr int maxReadsPerWakeup = 4;

}  // namespace

Session::Session(HubServer& server, asio::ip::tcp::socket socket, ClientId id, Limits limits,
    const asio::ip::tcp::endpoint& client)
    : server_(server),
      socket_(std::move(socket)),
      id_(id),
      limits_(limits),
      peer_(client.address().to_string() + ":" + std::to_string(client.port())),
      address_(client.address().to_string()) {}

void Session::start(const KeepAlive& keepAlive)
{
    std::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    // A fixed kernel send buffer instead of one that grows to megabytes: a thousand connections that do not
    // read would otherwise hold gigabytes of kernel memory and push every connection of the machine into
    // the kernel's memory pressure. What does not fit waits in the output (bounded, see deliver()).
    socket_.set_option(asio::socket_base::send_buffer_size(limits_.kernelSendBuffer), ignored);
    socket_.set_option(asio::socket_base::receive_buffer_size(limits_.kernelReceiveBuffer), ignored);
    applyKeepAlive(socket_, keepAlive);
    socket_.non_blocking(true, ignored);
    waitForInput();
}

void Session::waitForInput()
{
    // Waiting for readiness instead of reading into a buffer of our own keeps idle connections small: all
    // sessions read into the server's one scratch buffer when data is there.
    socket_.async_wait(asio::ip::tcp::socket::wait_read,
        [self = shared_from_this()](const std::error_code& error) { self->onReadable(error); });
}

void Session::onReadable(const std::error_code& error)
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
        std::error_code readError;
        std::size_t n = socket_.read_some(asio::buffer(scratch.data(), scratch.size()), readError);
        if (readError == asio::error::would_block || readError == asio::error::try_again)
            break;
        if (readError == asio::error::eof) {
            close("closed by peer");
            return;
        }
        if (readError) {
            close("read error");
            return;
        }
        if (!take(std::string_view(scratch.data(), n)))
            return;
        if (n < scratch.size())
            break;
    }
    waitForInput();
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
        asio::post(socket_.get_executor(), [self = shared_from_this()] { self->goOn(); });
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
    if (pending_ + bytes > limits_.maxPendingOutput) {
        close("slow consumer");
        return false;
    }
    return true;
}

void Session::deliver(std::string_view frame)
{
    if (!admit(frame.size()))
        return;
    if (queued_.empty() || queued_.back().shared || queued_.back().chunk.size() + frame.size() > chunkSize) {
        queued_.emplace_back();
        // Behind a write still in flight the output is backing up: take the whole chunk at once rather than
        // grow it by copies. A connection that keeps up only holds what it was sent.
        if (writeInFlight_)
            queued_.back().chunk.reserve(std::max(chunkSize, frame.size()));
    }
    queued_.back().chunk.append(frame);
    queued(frame.size());
}

void Session::deliverShared(const SharedFrame& frame)
{
    if (!admit(frame->size()))
        return;
    queued_.push_back(Piece{{}, frame});
    queued(frame->size());
}

void Session::queued(std::size_t bytes)
{
    pending_ += bytes;
    server_.outputGrew(bytes);
    if (!writeInFlight_ && !flushQueued_) {
        flushQueued_ = true;
        server_.scheduleFlush(shared_from_this());
    }
}

void Session::flush()
{
    flushQueued_ = false;
    if (closed_ || writeInFlight_ || queued_.empty())
        return;
    writing_.swap(queued_);
    buffers_.clear();
    for (const Piece& piece : writing_)
        buffers_.push_back(asio::buffer(piece.bytes().data(), piece.bytes().size()));
    writeInFlight_ = true;
    asio::async_write(socket_, buffers_, [self = shared_from_this()](const std::error_code& error, std::size_t) {
        self->onWritten(error);
    });
}

void Session::onWritten(const std::error_code& error)
{
    writeInFlight_ = false;
    if (closed_)
        return;
    if (error) {
        close("write error");
        return;
    }
    std::size_t written = 0;
    for (const Piece& piece : writing_)
        written += piece.bytes().size();
    pending_ -= written;
    server_.outputShrank(written);
    writing_.clear();
    if (!queued_.empty()) {
        flush();
        return;
    }
    // The connection went quiet: give back what a burst made the lists grow to.
    std::vector<Piece>().swap(writing_);
    std::vector<Piece>().swap(queued_);
    std::vector<asio::const_buffer>().swap(buffers_);
}

void Session::close(std::string_view reason)
{
    if (closed_)
        return;
    server_.outputShrank(pending_);
    closed_ = true;
    server_.forget(id_, reason);
    server_.closeLater(shared_from_this());
}

void Session::closeSocket()
{
    std::error_code ignored;
    // Output still waiting means a peer that does not read: reset the connection, so that the kernel does
    // not keep what it holds for it while trying to deliver it after the close.
    if (pending_ > 0)
        socket_.set_option(asio::socket_base::linger(true, 0), ignored);
    else
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    // The queue stays until the aborted write completes: its buffers point into the queued frames.
    socket_.close(ignored);
}

}  // namespace tessarion::hubserver
