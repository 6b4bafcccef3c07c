// Loopback peer, stepped engine and configuration for the hub client tests.
#include "HubClientFixture.h"

#include "core/Stanje.h"
#include "platform/BuildConfiguration.h"
#include "platform/ValueEncryptor.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <thread>

namespace hubclienttest {

RawPeer::RawPeer()
{
    boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.bind(endpoint);
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
}

bool RawPeer::accept(std::chrono::milliseconds deadline)
{
    auto socket = std::make_unique<boost::asio::ip::tcp::socket>(io_);
    bool accepted = false;
    acceptor_.async_accept(*socket, [&](const boost::system::error_code& error) { accepted = !error; });
    io_.restart();
    io_.run_for(deadline);
    if (!accepted) {
        acceptor_.cancel();
        io_.restart();
        io_.run();
        return false;
    }
    connections_.push_back(std::move(socket));
    return true;
}

std::string RawPeer::read(std::chrono::milliseconds quiet)
{
    std::string all;
    if (connections_.empty())
        return all;
    boost::asio::ip::tcp::socket& socket = *connections_.back();
    for (;;) {
        std::array<char, 4096> chunk;
        std::size_t got = 0;
        bool done = false;
        socket.async_read_some(boost::asio::buffer(chunk), [&](const boost::system::error_code& error, std::size_t n) {
            done = true;
            got = error ? 0 : n;
        });
        io_.restart();
        io_.run_for(quiet);
        if (!done) {
            socket.cancel();
            io_.restart();
            io_.run();
        }
        if (got == 0)
            return all;
        all.append(chunk.data(), got);
    }
}

bool RawPeer::write(std::string_view bytes)
{
    boost::system::error_code error;
    boost::asio::write(*connections_.back(), boost::asio::buffer(bytes.data(), bytes.size()), error);
    return !error;
}

void RawPeer::closeConnections()
{
    boost::system::error_code ignored;
    for (auto& socket : connections_)
        socket->close(ignored);
}

void RawPeer::shutdown()
{
    closeConnections();
    boost::system::error_code ignored;
    acceptor_.close(ignored);
}

void useHubPort(unsigned short port)
{
    platform::BuildConfiguration configuration;
    configuration.overrideHub({"127.0.0.1", port}, platform::ValueEncryptor::build());
    platform::BuildConfiguration::install(std::move(configuration));
}

std::string frame(std::string_view payload)
{
    return "__J2P__" + std::string(payload) + "__J3K__";
}

SteppedSending::SteppedSending()
{
    stanje().veza.reset();
    platform::EngineOptions options;
    options.frameMode = platform::FrameMode::Stepped;
    options.display = platform::DisplayMode::None;
    if (const char* assets = std::getenv("TESSARION_ASSETS"))
        options.assets = assets;
    auto created = platform::Engine::create(options);
    if (!created)
        throw std::runtime_error("engine: " + created.error());
    engine_ = std::move(created.value());
    slanje_ = &NoobHubSlanje::MozeSlati(*engine_);
    slanje_->provjeraInterneta = [this] {
        ++probes_;
        return ProvjeraInterneta::Gotova(reachable_ ? "<html itemtype=\"http://schema.org/WebPage\">" : "");
    };
}

SteppedSending::~SteppedSending()
{
    engine_.reset();
    stanje().veza.reset();
}

void SteppedSending::step(int n)
{
    for (int i = 0; i < n; ++i)
        engine_->step();
}

bool SteppedSending::stepUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    return testsupport::eventually(
        [&] {
            if (condition())
                return true;
            engine_->step();
            return false;
        },
        deadline);
}

void SteppedSending::setNetworkReachable(bool reachable)
{
    reachable_ = reachable;
}

std::shared_ptr<NoobHub> connectedClient(unsigned short port)
{
    useHubPort(port);
    auto client = std::make_shared<NoobHub>();
    if (!client->setupSocket())
        return nullptr;
    return client;
}

// Connecting before accepting works on one thread because the listening socket completes the
// connection by itself.
std::shared_ptr<NoobHub> subscribedClient(RawPeer& peer, const std::string& channel)
{
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    if (!client || !peer.accept())
        return nullptr;
    client->subscribe(channel);
    peer.read();
    return client;
}

}  // namespace hubclienttest
