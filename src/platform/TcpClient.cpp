// TCP over POSIX sockets: a connect bounded by a time-out, writes without SIGPIPE.
#include "platform/TcpClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Connects one socket to one address before `deadline`; the socket is blocking again on success.
TcpStatus connectOne(int fd, const addrinfo& address, SteadyClock::time_point deadline)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return TcpStatus::Failed;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) return errno == ECONNREFUSED ? TcpStatus::Refused : TcpStatus::Failed;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) return TcpStatus::TimedOut;
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return TcpStatus::Failed;
            if (ready == 0) return TcpStatus::TimedOut;
            break;
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return TcpStatus::Failed;
        if (error != 0) return error == ECONNREFUSED ? TcpStatus::Refused : TcpStatus::Failed;
    }
    if (::fcntl(fd, F_SETFL, flags) < 0) return TcpStatus::Failed;
    return TcpStatus::Connected;
}

// The addresses of host:port, or null when the name does not resolve before `deadline`. Numeric
// addresses are converted at once; a name is looked up on a helper thread so that a slow resolver cannot
// hold the caller past the deadline (the thread finishes on its own and frees what it found).
std::shared_ptr<addrinfo> resolve(const std::string& host, const std::string& port, SteadyClock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) == 0) return {found, &::freeaddrinfo};

    struct Lookup {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::shared_ptr<addrinfo> result;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host, port] {
        addrinfo nameHints{};
        nameHints.ai_family = AF_UNSPEC;
        nameHints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        std::shared_ptr<addrinfo> result;
        if (::getaddrinfo(host.c_str(), port.c_str(), &nameHints, &list) == 0) result.reset(list, &::freeaddrinfo);
        const std::lock_guard lock(lookup->mutex);
        lookup->result = std::move(result);
        lookup->done = true;
        lookup->finished.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    if (!lookup->finished.wait_until(lock, deadline, [&lookup] { return lookup->done; })) return nullptr;
    return lookup->result;
}

}  // namespace

TcpClient::TcpClient(TcpClient&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TcpClient& TcpClient::operator=(TcpClient&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

TcpClient::~TcpClient() { close(); }

TcpStatus TcpClient::connect(std::string_view host, int port, std::chrono::milliseconds timeout)
{
    close();
    if (port < 1 || port > 65535) return TcpStatus::Failed;
    const auto deadline = SteadyClock::now() + timeout;

    const std::shared_ptr<addrinfo> addresses = resolve(std::string(host), std::to_string(port), deadline);
    if (!addresses) return SteadyClock::now() >= deadline ? TcpStatus::TimedOut : TcpStatus::ResolveFailed;

    TcpStatus status = TcpStatus::Failed;
    for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        status = connectOne(fd, *a, deadline);
        if (status == TcpStatus::Connected) {
            fd_ = fd;
            return status;
        }
        ::close(fd);
        if (status == TcpStatus::TimedOut) break;  // the whole budget is spent
    }
    return status;
}

bool TcpClient::setNoDelay(NoDelay mode)
{
    if (!isOpen()) return false;
    const int on = mode == NoDelay::On ? 1 : 0;
    return ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

std::size_t TcpClient::available() const
{
    if (!isOpen()) return 0;
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0 || count < 0) return 0;
    return static_cast<std::size_t>(count);
}

std::optional<std::size_t> TcpClient::read(std::span<std::uint8_t> into)
{
    if (!isOpen()) return std::nullopt;
    for (;;) {
        const ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::nullopt;
    }
}

bool TcpClient::write(std::string_view bytes)
{
    if (!isOpen()) return false;
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a peer that went away gives EPIPE here instead of killing the process.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void TcpClient::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace platform
