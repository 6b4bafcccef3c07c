// One raw TCP connection to a server on loopback, from a chosen loopback address if need be; every wait
// has a deadline.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tessarion::backend::test {

class RawConnection {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to 127.0.0.1:port from source (any address of 127.0.0.0/8), with a receive buffer of
    // receiveBuffer bytes (0: the system's, which grows to megabytes).
    explicit RawConnection(int port, const std::string& source = "127.0.0.1", int receiveBuffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // True once a read found the connection closed by the server.
    bool closed() const { return closed_; }

    // Sends all of bytes; false when the connection failed first.
    bool send(std::string_view bytes);
    // Bytes sent that the server's side has not taken yet; it stays put while the server reads nothing.
    std::size_t unsentBytes() const;
    // Everything received until the server closes the connection or the deadline passes.
    std::string readUntilClosed(Clock::duration deadline = std::chrono::seconds(5));
    // Everything received once it holds count complete answers (or the deadline passes).
    std::string readAnswers(std::size_t count, Clock::duration deadline = std::chrono::seconds(5));

private:
    void readSome(Clock::time_point end);
    // Answers whose header and Content-Length body have fully arrived.
    std::size_t completeAnswers() const;

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

}  // namespace tessarion::backend::test
