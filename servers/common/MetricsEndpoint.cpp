// A minimal HTTP/1.1 responder: read the request head (bounded in size and time), answer, close.
#include "common/MetricsEndpoint.h"

#include "common/Metrics.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tessarion::servers {

namespace {

constexpr std::size_t maxHead = 4096;
constexpr int headMillis = 2000;

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

base::Result<std::unique_ptr<MetricsEndpoint>> MetricsEndpoint::open(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return base::Error{std::string("metrics socket: ") + std::strerror(errno)};
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return base::Error{"cannot listen for metrics on 127.0.0.1:" + std::to_string(port) + ": " + why};
    }
    return std::make_unique<MetricsEndpoint>(fd, ntohs(address.sin_port));
}

MetricsEndpoint::MetricsEndpoint(int listener, int port)
    : listener_(listener),
      port_(port)
{
    if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { serve(); });
}

MetricsEndpoint::~MetricsEndpoint()
{
    if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    for (const int fd : wake_)
        if (fd >= 0) ::close(fd);
}

void MetricsEndpoint::serve()
{
    for (;;) {
        pollfd ready[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(ready, wake_[0] >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) return;
        if (ready[1].revents) return;
        if (!(ready[0].revents & POLLIN)) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void MetricsEndpoint::answer(int connection)
{
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(headMillis);
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < maxHead) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{connection, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return;
        char buffer[1024];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const bool metrics = head.rfind("GET /metrics ", 0) == 0 || head.rfind("GET /metrics?", 0) == 0;
    const std::string body = metrics ? Metrics::text() : std::string("not found\n");
    writeAll(connection, std::string(metrics ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + "Content-Type: text/plain; version=0.0.4; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace tessarion::servers
