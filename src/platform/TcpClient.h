#pragma once
// A blocking TCP client over POSIX sockets, for the hub connection.
//
// Every failure is a return value; nothing throws and a peer that went away never raises SIGPIPE.
// Reads never block when guarded by available().

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class TcpStatus {
    Connected,
    ResolveFailed,  // the host name did not resolve
    Refused,        // nobody listens, or the network said no
    TimedOut,       // no answer within the connect time-out
    Failed,         // any other socket error
};

enum class NoDelay { Off,
    On };

class TcpClient {
public:
    // A connect gives up after this long: an unreachable hub must not freeze the game for minutes.
    static constexpr std::chrono::milliseconds kConnectTimeout{4000};

    TcpClient() = default;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    TcpClient(TcpClient&& other) noexcept;
    TcpClient& operator=(TcpClient&& other) noexcept;
    ~TcpClient();

    // Opens a connection, trying each address of `host` in turn; the name lookup and every attempt share
    // one overall time-out. Closes any previous connection first. Blocks the calling thread.
    TcpStatus connect(std::string_view host, int port, std::chrono::milliseconds timeout = kConnectTimeout);
    bool isOpen() const { return fd_ >= 0; }

    // Small writes go out at once when On. Returns false when not open or the option was refused.
    bool setNoDelay(NoDelay mode);

    // Bytes that can be read now without blocking (0 when none, when closed, or on error).
    std::size_t available() const;

    // Reads at most into.size() bytes; blocks until some arrive unless available() said so.
    // Returns the count, 0 when the peer closed the connection, or nothing on an error or when not open.
    std::optional<std::size_t> read(std::span<std::uint8_t> into);

    // Writes every byte (blocking). False when not open or the connection failed, e.g. the peer closed.
    bool write(std::string_view bytes);

    // Writes leave no user-space buffer behind, so a flush only reports whether the connection is open.
    bool flush() const { return isOpen(); }

    // Closes the connection; harmless when not open.
    void close();

private:
    int fd_ = -1;
};

}  // namespace platform
