// Accepting, limits and the idle sweep of the hub; sessions hand their frames to the routing here.
#include "HubServer.h"

#include "RoomName.h"
#include "base/Verify.h"
#include "common/Log.h"
#include "common/Metrics.h"

#include <algorithm>

namespace tessarion::hubserver {

using servers::Log;

namespace {

std::chrono::milliseconds sweepInterval(std::chrono::milliseconds shortestLimit)
{
    // Often enough that a connection is closed within about a quarter of a limit after it expires.
    auto quarter = shortestLimit / 4;
    return std::clamp(quarter, std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
}

// Output buffers kept for reuse: a pass that writes to a thousand receivers with a chunk each finds them
// again in the next one.
constexpr std::size_t outputPoolBytes = 64 * 1024 * 1024;
// How long a flush pass waits for a connection whose input goes on in turns (see flushAll): relaying for
// four times as long as the last pass took to write keeps the writes to a fifth of the time. Bounded in
// time and in what waits, so that receivers wait little and none nears its cap while it waits (longer
// waits gain little: what a thousand receivers hold then falls out of the processor's caches).
constexpr int relayPerFlush = 4;
constexpr std::chrono::milliseconds maxFlushDelay{5};
constexpr std::size_t maxFlushBytes = 64 * 1024 * 1024;

}  // namespace

HubServer::HubServer(boost::asio::io_context& io, Options options)
    : io_(io),
      options_(std::move(options)),
      acceptor_(io),
      webSocketAcceptor_(io),
      sweepTimer_(io),
      acceptRetry_(io),
      resumeTimer_(io),
      hub_(Hub::Options{.announcedVersion = options_.announcedVersion,
          .newRoom = newRoomName,
          .tickets = std::make_shared<const servers::Tickets>(options_.secret)}),
      pool_(outputPoolBytes),
      log_(options_.log)
{
}

boost::system::error_code HubServer::start()
{
    boost::system::error_code error;
    boost::asio::ip::address address = boost::asio::ip::make_address(options_.bind, error);
    if (error)
        return error;
    if ((error = listen(acceptor_, address, options_.port)))
        return error;
    if (options_.webSocketPort >= 0 && (error = listen(webSocketAcceptor_, address, options_.webSocketPort))) {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        return error;
    }
    options_.webSocket.deadline = options_.frameTimeout;
    Log::info("listening on " + options_.bind + ":" + std::to_string(port()) + " (max " +
        std::to_string(options_.maxClients) + " clients, idle limit " +
        std::to_string(options_.idleTimeout.count()) + " ms)");
    if (webSocketAcceptor_.is_open())
        Log::info("WebSocket port " + options_.bind + ":" + std::to_string(webSocketPort()));
    if (options_.cluster) {
        cluster_ = std::make_unique<Cluster>(io_, hub_, *options_.cluster);
        cluster_->start();
    }
    accept(false);
    if (webSocketAcceptor_.is_open())
        accept(true);
    scheduleSweep();
    return {};
}

boost::system::error_code HubServer::listen(boost::asio::ip::tcp::acceptor& acceptor,
    const boost::asio::ip::address& address, int port)
{
    boost::system::error_code error;
    boost::asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    if (error) {
        boost::system::error_code ignored;
        acceptor.close(ignored);
    }
    return error;
}

unsigned short HubServer::port() const
{
    boost::system::error_code error;
    return acceptor_.local_endpoint(error).port();
}

unsigned short HubServer::webSocketPort() const
{
    boost::system::error_code error;
    return webSocketAcceptor_.is_open() ? webSocketAcceptor_.local_endpoint(error).port() : 0;
}

void HubServer::stop()
{
    if (stopped_)
        return;
    stopped_ = true;
    Log::info("shutting down (" + std::to_string(sessions_.size()) + " clients)");
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    webSocketAcceptor_.close(ignored);
    sweepTimer_.cancel();
    acceptRetry_.cancel();
    resumeTimer_.cancel();
    paused_.clear();
    for (auto& reading : readingHeaders_)
        reading.second->cancel();
    readingHeaders_.clear();
    for (auto& handshake : handshakes_)
        handshake.second->cancel();
    handshakes_.clear();
    if (cluster_)
        cluster_->stop();
    std::vector<std::shared_ptr<Session>> all;
    all.reserve(sessions_.size());
    for (auto& entry : sessions_)
        all.push_back(entry.second);
    for (auto& session : all)
        session->close("shutdown");
}

void HubServer::accept(bool webSocket)
{
    (webSocket ? webSocketAcceptor_ : acceptor_)
        .async_accept([this, webSocket](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
            onAccepted(error, std::move(socket), webSocket);
        });
}

void HubServer::onAccepted(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket, bool webSocket)
{
    if (stopped_ || error == boost::asio::error::operation_aborted)
        return;
    if (error) {
        // Typically out of file descriptors: wait a little instead of spinning.
        Log::warn("accept failed: " + error.message());
        acceptRetry_.expires_after(std::chrono::milliseconds(100));
        acceptRetry_.async_wait([this, webSocket](const boost::system::error_code& waitError) {
            if (!waitError && !stopped_)
                accept(webSocket);
        });
        return;
    }
    boost::system::error_code ignored;
    const boost::asio::ip::tcp::endpoint peer = socket.remote_endpoint(ignored);
    if (!(webSocket ? options_.webSocketProxyProtocol : options_.proxyProtocol)) {
        proceed(std::move(socket), peer, webSocket);
    } else {
        // The client is known once the proxy's header has come; until then the connection counts nowhere.
        const std::uint64_t key = nextPending_++;
        auto reader = ProxyHeaderReader::start(std::move(socket), options_.frameTimeout,
            [this, peer, key, webSocket](boost::asio::ip::tcp::socket socket,
                std::optional<boost::asio::ip::tcp::endpoint> client, std::string_view why) {
                readingHeaders_.erase(key);
                if (client) return proceed(std::move(socket), *client, webSocket);
                refuse(socket, peer, why);
            });
        readingHeaders_.emplace(key, std::move(reader));
    }
    accept(webSocket);
}

void HubServer::proceed(boost::asio::ip::tcp::socket socket, const boost::asio::ip::tcp::endpoint& client,
    bool webSocket)
{
    if (!webSocket)
        return admit(std::move(socket), client, Session::Transport::Tcp);
    const std::uint64_t key = nextPending_++;
    auto handshake = WebSocketHandshake::start(std::move(socket), client, options_.webSocket,
        [this, client, key](WebSocketStream stream, std::optional<boost::asio::ip::tcp::endpoint> from,
            std::string_view why) {
            handshakes_.erase(key);
            if (from) return admit(std::move(stream.next_layer()), *from, Session::Transport::WebSocket);
            refuse(stream.next_layer(), client, why);
        });
    handshakes_.emplace(key, std::move(handshake));
}

void HubServer::admit(boost::asio::ip::tcp::socket socket, const boost::asio::ip::tcp::endpoint& client,
    Session::Transport transport)
{
    std::string address = client.address().to_string();
    auto fromAddress = perAddress_.find(address);
    if (sessions_.size() >= static_cast<std::size_t>(options_.maxClients)) {
        refuse(socket, client,
            "max clients reached (" + std::to_string(sessions_.size()) + ")");
    } else if (fromAddress != perAddress_.end() && fromAddress->second >= options_.maxPerAddress) {
        refuse(socket, client,
            "max connections per address reached (" + std::to_string(fromAddress->second) + ")");
    } else {
        ClientId id = nextId_++;
        auto session = std::make_shared<Session>(*this, std::move(socket), id, options_.session, client, transport);
        sessions_.emplace(id, session);
        ++perAddress_[address];
        hub_.connect(id, *session);
        log_.event(servers::LogLevel::Info, "connect", "",
            "connect #" + std::to_string(id) + " from " + session->peer() + " (clients: " +
                std::to_string(sessions_.size()) + ")");
        session->start(options_.keepAlive);
    }
}

void HubServer::refuse(boost::asio::ip::tcp::socket& socket, const boost::asio::ip::tcp::endpoint& remote,
    std::string_view why)
{
    boost::system::error_code ignored;
    // Counted by the reason without its figure, so that a summary adds up one kind of refusal.
    std::string_view reason = why.substr(0, why.find(" ("));
    log_.event(servers::LogLevel::Warn, "refused", reason,
        "refused " + remote.address().to_string() + ":" + std::to_string(remote.port()) + ": " + std::string(why));
    socket.close(ignored);
}

std::size_t HubServer::onFrame(Session& session, FrameKind kind, std::string_view body)
{
    std::size_t before = deliveries_;
    if (kind == FrameKind::Subscribe) {
        static servers::Metrics::Counter& subscriptions =
            servers::Metrics::counter("tessarion_hub_subscriptions_total", "Subscriptions taken.");
        switch (hub_.subscribe(session.id(), body)) {
            case SubscribeResult::Joined:
                subscriptions.add();
                session.markSubscribed();
                break;
            case SubscribeResult::EmptyName:
                session.close("empty channel name");
                break;
            case SubscribeResult::TicketRefused:
                session.close("ticket refused");
                break;
            case SubscribeResult::IdTaken:
                session.close("id taken");
                break;
        }
    } else {
        hub_.publish(session.id(), body);
    }
    return deliveries_ - before;
}

void HubServer::scheduleFlush(std::shared_ptr<Session> session)
{
    // Frames queued while handling reads go out together: one gathered write per receiver (see Session).
    toFlush_.push_back(std::move(session));
    if (flushPosted_)
        return;
    flushPosted_ = true;
    boost::asio::post(io_, [this] { flushAll(); });
}

void HubServer::flushAll()
{
    Session::Clock::time_point now = Session::Clock::now();
    // While a connection's input goes on in turns (a burst to a large channel), the pass waits until the
    // loop has relayed for some times as long as the last pass took to write: a thousand receivers then
    // each get one write of many turns' frames instead of one write per turn.
    if (continuing_ > 0 && !flushSoon_ && queuedSinceFlush_ < maxFlushBytes &&
        now - lastFlushEnd_ < std::min<Session::Clock::duration>(relayPerFlush * lastFlushCost_, maxFlushDelay)) {
        boost::asio::post(io_, [this] { flushAll(); });
        return;
    }
    flushPosted_ = false;
    std::vector<std::shared_ptr<Session>> batch;
    batch.swap(toFlush_);
    for (auto& session : batch)
        session->flush();
    flushSoon_ = false;
    queuedSinceFlush_ = 0;
    lastFlushEnd_ = Session::Clock::now();
    lastFlushCost_ = lastFlushEnd_ - now;
}

void HubServer::pauseReading(std::shared_ptr<Session> session, Session::Clock::time_point until)
{
    paused_.emplace_back(until, std::move(session));
    if (paused_.size() == 1)
        armResumeTimer();
}

void HubServer::armResumeTimer()
{
    resumeTimer_.expires_after(std::chrono::milliseconds(50));
    resumeTimer_.async_wait([this](const boost::system::error_code& error) {
        if (!error && !stopped_)
            resumeDue();
    });
}

void HubServer::resumeDue()
{
    Session::Clock::time_point now = Session::Clock::now();
    std::vector<std::pair<Session::Clock::time_point, std::shared_ptr<Session>>> waiting;
    std::vector<std::shared_ptr<Session>> due;
    for (auto& entry : paused_)
        (entry.first <= now ? due.push_back(std::move(entry.second)) : waiting.push_back(std::move(entry)));
    paused_.swap(waiting);
    if (!paused_.empty())
        armResumeTimer();
    for (auto& session : due)
        session->resumeReading();
}

void HubServer::countDelivery()
{
    ++deliveries_;
    // The shared counter is an atomic, whose every increment would wait for the copies before it: it is
    // brought up to date once per turn of the loop instead of once per delivery.
    if (deliveriesCounted_ == deliveries_ - 1) {
        boost::asio::post(io_, [this] {
            static servers::Metrics::Counter& delivered =
                servers::Metrics::counter("tessarion_hub_deliveries_total", "Payloads handed to connections to send.");
            delivered.add(deliveries_ - deliveriesCounted_);
            deliveriesCounted_ = deliveries_;
        });
    }
}

void HubServer::charge(std::size_t bytes)
{
    pendingOutput_ += bytes;
    queuedSinceFlush_ += bytes;
    if (pendingOutput_ <= options_.outputBudget || trimPosted_)
        return;
    // Trimmed after the current routing step: closing sessions while a channel is being relayed to is safe,
    // but sorting them once per step is cheaper than once per frame delivered.
    trimPosted_ = true;
    boost::asio::post(io_, [this] { trimOutput(); });
}

void HubServer::outputGrew(std::size_t bytes)
{
    countDelivery();
    charge(bytes);
}

void HubServer::outputShrank(std::size_t bytes)
{
    pendingOutput_ -= std::min(bytes, pendingOutput_);
}

void HubServer::sharedFrameHeld(const SharedFrame& frame)
{
    countDelivery();
    if (frame.get() != lastShared_) {
        lastShared_ = frame.get();
        lastHolders_ = &sharedHolders_[lastShared_];
    }
    charge(sizeof(OutputPiece) + (++*lastHolders_ == 1 ? frame->size() : 0));
}

void HubServer::sharedFrameReleased(const SharedFrame& frame)
{
    if (frame.get() != lastShared_) {
        auto found = sharedHolders_.find(frame.get());
        VERIFY(found != sharedHolders_.end(), "a shared frame released that was never held");
        lastShared_ = frame.get();
        lastHolders_ = &found->second;
    }
    std::size_t freed = sizeof(OutputPiece);
    if (--*lastHolders_ == 0) {
        // The address may come back with another frame once this one is freed.
        sharedHolders_.erase(lastShared_);
        lastShared_ = nullptr;
        lastHolders_ = nullptr;
        freed += frame->size();
    }
    outputShrank(freed);
}

void HubServer::trimOutput()
{
    trimPosted_ = false;
    if (pendingOutput_ <= options_.outputBudget)
        return;
    std::vector<std::pair<std::size_t, Session*>> holders;
    for (auto& [id, session] : sessions_)
        if (!session->closed() && session->pendingOutput() > 0)
            holders.emplace_back(session->pendingOutput(), session.get());
    std::sort(holders.begin(), holders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Down to three quarters, so that a steady overload does not sort every pass. O(clients log clients).
    const std::size_t target = options_.outputBudget / 4 * 3;
    for (auto& [bytes, session] : holders) {
        if (pendingOutput_ <= target)
            break;
        session->close("output budget");
    }
}

void HubServer::forget(ClientId id, std::string_view reason)
{
    log_.event(servers::LogLevel::Info, "disconnect", reason,
        "disconnect #" + std::to_string(id) + ": " + std::string(reason) + " (clients: " +
            std::to_string(sessions_.size() - 1) + ")");
    boost::asio::post(io_, [this, id] {
        hub_.disconnect(id);
        auto found = sessions_.find(id);
        if (found == sessions_.end())
            return;
        auto fromAddress = perAddress_.find(found->second->address());
        if (fromAddress != perAddress_.end() && --fromAddress->second == 0)
            perAddress_.erase(fromAddress);
        sessions_.erase(found);
    });
}

void HubServer::closeLater(std::shared_ptr<Session> session)
{
    toClose_.push_back(std::move(session));
    if (toClose_.size() == 1)
        boost::asio::post(io_, [this] { closeSome(); });
}

void HubServer::closeSome()
{
    // Closing a socket the kernel holds much for costs a tenth of a millisecond or more; when a thousand
    // slow consumers go at once, everyone else's traffic goes on in between.
    constexpr int perTurn = 4;
    for (int i = 0; i < perTurn && !toClose_.empty(); ++i) {
        toClose_.front()->closeSocket();
        toClose_.pop_front();
    }
    if (!toClose_.empty())
        boost::asio::post(io_, [this] { closeSome(); });
}

void HubServer::scheduleSweep()
{
    sweepTimer_.expires_after(sweepInterval(std::min(options_.idleTimeout, options_.frameTimeout)));
    sweepTimer_.async_wait([this](const boost::system::error_code& error) {
        if (error || stopped_)
            return;
        sweepIdle();
        pool_.trim();
        log_.tick();
        scheduleSweep();
    });
}

void HubServer::sweepIdle()
{
    // One timer for all connections: cheaper than a timer per connection reset on every read. O(clients).
    Session::Clock::time_point now = Session::Clock::now();
    for (auto& [id, session] : sessions_) {
        if (session->closed())
            continue;
        if (!session->subscribed() && now - session->lastFrame() > options_.idleTimeout)
            session->close("idle");
        else if (session->frameStarted() && now - *session->frameStarted() > options_.frameTimeout)
            session->close("unfinished frame");
    }
}

}  // namespace tessarion::hubserver
