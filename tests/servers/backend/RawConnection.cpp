// One raw TCP connection to a server on loopback.
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace tessarion::backend::test {

// Opens a blocking TCP socket, binds it to the source address and connects it to loopback; a
// failure in any of these steps only leaves connected_ false, so callers check connected(). Both
// read methods repeat readSome, which waits in poll and appends to received_, until their
// condition, the close or the deadline is reached. They return everything received since the
// start, not just the new bytes.
RawConnection::RawConnection(int port, const std::string& source, int receiveBuffer)
{
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect because TCP agrees on its window scaling in the handshake. The source
    // port below stays 0, so the kernel picks a free one.
    if (fd_ >= 0 && receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 && connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
}

RawConnection::~RawConnection()
{
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would kill the test
        // process with SIGPIPE. A send may take only part of the bytes, hence the loop.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::size_t RawConnection::unsentBytes() const
{
    int queued = 0;
    return ioctl(fd_, SIOCOUTQ, &queued) == 0 ? static_cast<std::size_t>(queued) : 0;
}

std::string RawConnection::readUntilClosed(Clock::duration deadline)
{
    const auto end = Clock::now() + deadline;
    while (!closed_ && Clock::now() < end) readSome(end);
    return received_;
}

std::string RawConnection::readAnswers(std::size_t count, Clock::duration deadline)
{
    const auto end = Clock::now() + deadline;
    while (completeAnswers() < count && !closed_ && Clock::now() < end) readSome(end);
    return received_;
}

void RawConnection::readSome(Clock::time_point end)
{
    pollfd ready{fd_, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // Clamped to 0 because poll takes a negative timeout as waiting forever.
    if (poll(&ready, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) return;
    char buffer[65536];
    const ssize_t count = recv(fd_, buffer, sizeof buffer, 0);
    // An orderly close (0) and an error such as a reset (-1) both count as closed.
    if (count <= 0) {
        closed_ = true;
        return;
    }
    received_.append(buffer, static_cast<std::size_t>(count));
}

std::size_t RawConnection::completeAnswers() const
{
    std::size_t count = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t headerEnd = received_.find("\r\n\r\n", at);
        if (headerEnd == std::string::npos) return count;
        const std::size_t lengthAt = received_.find("Content-Length: ", at);
        // A length found past headerEnd belongs to a body or a later answer. An answer without the
        // header stops the count here.
        if (lengthAt == std::string::npos || lengthAt > headerEnd) return count;
        // 4 skips the blank line and 16 the text "Content-Length: "; stoul stops at the '\r'. With
        // headerEnd at 80 and a length of 20, the answer ends at 104.
        const std::size_t end = headerEnd + 4 + std::stoul(received_.substr(lengthAt + 16));
        if (end > received_.size()) return count;
        ++count;
        at = end;
    }
}

}  // namespace tessarion::backend::test
