// A stand-in server: accepts one connection at a time and reads what it sends, every wait bounded.
#include "StandInListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace deploytest {

StandInListener::StandInListener()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the stand-in listener cannot listen");
    port_ = ntohs(address.sin_port);
}

StandInListener::~StandInListener()
{
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> StandInListener::nextConnection(std::chrono::milliseconds wait)
{
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(wait.count())) != 1) return std::nullopt;
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return std::nullopt;
    std::string received;
    const auto end = std::chrono::steady_clock::now() + wait;
    char buffer[4096];
    while (received.size() < sizeof buffer && std::chrono::steady_clock::now() < end) {
        pollfd reading{connection, POLLIN, 0};
        if (::poll(&reading, 1, 300) != 1) break;
        const ssize_t n = ::read(connection, buffer, sizeof buffer - received.size());
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(connection);
    return received;
}

}  // namespace deploytest
