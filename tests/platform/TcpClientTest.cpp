// TCP client against listeners the test opens on loopback.
#include "platform/TcpClient.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

// A listening socket on 127.0.0.1 with a free port.
class Listener {
public:
    explicit Listener(int backlog = 8)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, backlog);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    // The next connection, or -1 when none comes within two seconds.
    int accept()
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1) return -1;
        return ::accept(fd_, nullptr, nullptr);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Receives until `bytes` bytes came or something other than data was seen, for at most two seconds.
std::string receiveAll(TcpClient& client, std::size_t bytes, std::size_t chunk = 2048)
{
    std::string got;
    std::vector<std::uint8_t> buffer(chunk);
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (got.size() < bytes && std::chrono::steady_clock::now() < deadline) {
        const TcpReceive r = client.receive(buffer);
        if (r.what == TcpReceived::Data)
            got.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(r.count));
        else if (r.what != TcpReceived::Nothing)
            break;
        else
            std::this_thread::sleep_for(1ms);
    }
    return got;
}

// Receives until something other than Nothing arrives, for at most two seconds.
TcpReceived nextEvent(TcpClient& client)
{
    std::array<std::uint8_t, 64> buffer{};
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    for (;;) {
        const TcpReceived what = client.receive(buffer).what;
        if (what != TcpReceived::Nothing || std::chrono::steady_clock::now() > deadline) return what;
        std::this_thread::sleep_for(1ms);
    }
}

TEST(TcpClient, ConnectWriteAndReceiveWithoutBlocking)
{
    Listener listener;
    TcpClient client;
    std::array<std::uint8_t, 7> small{};
    EXPECT_EQ(client.receive(small).what, TcpReceived::Failed) << "not open";
    ASSERT_EQ(client.connect("127.0.0.1", listener.port()), TcpStatus::Connected);
    EXPECT_FALSE(client.secure());
    EXPECT_TRUE(client.setNoDelay(NoDelay::On));
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);

    EXPECT_EQ(client.receive(small).what, TcpReceived::Nothing) << "nothing sent yet: no blocking, no end";
    ASSERT_TRUE(client.write("__SUB__kanal|id__ENDSUB__"));
    EXPECT_TRUE(client.flush());
    std::array<char, 64> got{};
    ASSERT_EQ(::recv(peer, got.data(), 25, MSG_WAITALL), 25);
    EXPECT_EQ(std::string(got.data(), 25), "__SUB__kanal|id__ENDSUB__");

    // A receive takes at most the buffer's size; the rest comes with the next ones.
    const std::string reply = "__J2P__Pog|x|1__J3K__";
    ASSERT_EQ(::send(peer, reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
    EXPECT_EQ(receiveAll(client, 7, 7), "__J2P__");
    EXPECT_EQ(receiveAll(client, reply.size() - 7), reply.substr(7));

    // The peer's close is an end of stream, seen by the next receive.
    ::close(peer);
    EXPECT_EQ(nextEvent(client), TcpReceived::Closed);
    client.close();
    EXPECT_FALSE(client.isOpen());
    EXPECT_FALSE(client.write("x"));
}

TEST(TcpClient, AResetConnectionReceivesAsFailed)
{
    Listener listener;
    TcpClient client;
    ASSERT_EQ(client.connect("127.0.0.1", listener.port()), TcpStatus::Connected);
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);
    const linger abort{1, 0};  // close with RST instead of FIN
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(peer);
    EXPECT_EQ(nextEvent(client), TcpReceived::Failed);
}

TEST(TcpClient, HostNamesAreLookedUp)
{
    Listener listener;
    TcpClient client;
    // "localhost" is a name, not a numeric address: it takes the lookup path.
    ASSERT_EQ(client.connect("localhost", listener.port()), TcpStatus::Connected);
    EXPECT_GE(listener.accept(), 0);
}

TEST(TcpClient, RefusedConnectionFailsAtOnce)
{
    int port = 0;
    {
        Listener closed;  // take a free port, then stop listening on it
        port = closed.port();
    }
    TcpClient client;
    EXPECT_EQ(client.connect("127.0.0.1", port), TcpStatus::Refused);
    EXPECT_FALSE(client.isOpen());
    EXPECT_FALSE(client.setNoDelay(NoDelay::On));
}

TEST(TcpClient, BadHostOrPortFails)
{
    TcpClient client;
    EXPECT_EQ(client.connect("no-such-host.invalid", 7100, {}, 2s), TcpStatus::ResolveFailed);
    EXPECT_EQ(client.connect("127.0.0.1", 0), TcpStatus::Failed);
    EXPECT_EQ(client.connect("127.0.0.1", 70000), TcpStatus::Failed);
}

TEST(TcpClient, WritingAfterThePeerClosedReportsFailureWithoutSigpipe)
{
    Listener listener;
    TcpClient client;
    ASSERT_EQ(client.connect("127.0.0.1", listener.port()), TcpStatus::Connected);
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);
    ::close(peer);
    // The first writes may still be accepted by the kernel; once the reset arrives they fail with EPIPE,
    // which without MSG_NOSIGNAL would have killed this test process.
    bool failed = false;
    const std::string chunk(4096, 'x');
    for (int i = 0; i < 200 && !failed; ++i) {
        failed = !client.write(chunk);
        if (!failed) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(failed);
}

// A listener whose accept queue is full drops further connection attempts on Linux, like a host that
// does not answer: the connect has to give up at its time-out.
TEST(TcpClient, ConnectToAPortThatDoesNotAnswerGivesUpAtTheTimeout)
{
    Listener listener(0);
    std::vector<TcpClient> queued(2);
    for (auto& c : queued) c.connect("127.0.0.1", listener.port(), {}, 300ms);  // fills the queue
    TcpClient client;
    EXPECT_EQ(client.connect("127.0.0.1", listener.port(), {}, 300ms), TcpStatus::TimedOut);
    EXPECT_FALSE(client.isOpen());
}

// The handshake shares the connect's time-out: a peer that accepts and then says nothing must not hold
// the game; a peer that answers with something other than TLS fails at once with a reason.
TEST(TcpClient, TlsHandshakeIsBoundedAndAPlainPeerIsRefused)
{
    Listener listener;
    TcpClient client;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.connect("127.0.0.1", listener.port(), {.transport = Transport::Tls}, 300ms), TcpStatus::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(client.isOpen());
    EXPECT_EQ(client.lastError(), "the TLS handshake timed out");
    ::close(listener.accept());

    std::thread peer([&] {
        const int fd = listener.accept();
        const std::string notTls = "HTTP/1.1 400 Bad Request\r\n\r\n";
        ::send(fd, notTls.data(), notTls.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(200ms);
        ::close(fd);
    });
    EXPECT_EQ(client.connect("127.0.0.1", listener.port(), {.transport = Transport::Tls}), TcpStatus::TlsFailed);
    EXPECT_THAT(client.lastError(), testing::StartsWith("TLS handshake failed: "));
    EXPECT_FALSE(client.isOpen());
    peer.join();

    EXPECT_EQ(client.connect("127.0.0.1", listener.port(), {.transport = Transport::Tls, .caFile = "/no/such/ca.pem"}),
        TcpStatus::TlsFailed);
    EXPECT_THAT(client.lastError(), testing::HasSubstr("cannot read the trusted authorities in /no/such/ca.pem"));
    ::close(listener.accept());
}

TEST(TcpClient, MovedClientOwnsTheConnection)
{
    Listener listener;
    TcpClient first;
    ASSERT_EQ(first.connect("127.0.0.1", listener.port()), TcpStatus::Connected);
    TcpClient second = std::move(first);
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(second.isOpen());
    EXPECT_TRUE(second.write("x"));
}

}  // namespace
}  // namespace platform
