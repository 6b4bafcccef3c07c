// Keep-alive settings reach the kernel as given, with the unacknowledged-data bound matching them.
#include "KeepAlive.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace tessarion::hubserver;

namespace {

int option(boost::asio::ip::tcp::socket& socket, int level, int name)
{
    int value = -1;
    socklen_t length = sizeof value;
    EXPECT_EQ(::getsockopt(socket.native_handle(), level, name, &value, &length), 0);
    return value;
}

}  // namespace

TEST(KeepAlive, SettingsReachTheSocket)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    boost::asio::ip::tcp::socket client(io);
    client.connect(acceptor.local_endpoint());
    boost::asio::ip::tcp::socket served = acceptor.accept();

    KeepAlive settings{std::chrono::seconds(7), std::chrono::seconds(3), 4};
    ASSERT_FALSE(applyKeepAlive(served, settings));
    EXPECT_EQ(option(served, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(option(served, IPPROTO_TCP, TCP_KEEPIDLE), 7);
    EXPECT_EQ(option(served, IPPROTO_TCP, TCP_KEEPINTVL), 3);
    EXPECT_EQ(option(served, IPPROTO_TCP, TCP_KEEPCNT), 4);
    EXPECT_EQ(option(served, IPPROTO_TCP, TCP_USER_TIMEOUT), 19'000);
}
