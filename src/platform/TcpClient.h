#pragma once
// A TCP client over POSIX sockets, plain or TLS (OpenSSL), for the hub connection.
//
// Every failure is a return value; nothing throws and a peer that went away never raises SIGPIPE.
// Connecting and writing block the caller; receive() never does.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class TcpStatus {
    Connected,
    ResolveFailed,  // the host name did not resolve
    Refused,        // nobody listens, or the network said no
    TimedOut,       // no answer (or no finished TLS handshake) within the connect time-out
    TlsFailed,      // the TLS handshake failed: the peer's certificate was refused, or it speaks no TLS
    Failed,         // any other socket error
};

enum class NoDelay { Off,
    On };

// Plain TCP, or TLS with the peer's certificate checked against the trusted authorities and the host name.
enum class Transport { Plain,
    Tls };

struct TcpOptions {
    Transport transport = Transport::Plain;
    // TLS: the trusted authorities as a PEM file; empty means the system's store.
    std::string caFile;
};

// What one receive() found.
enum class TcpReceived {
    Data,     // `count` bytes were read
    Nothing,  // no bytes are ready now; the connection is fine
    Closed,   // the peer closed the connection (end of stream)
    Failed,   // the connection broke (reset, TLS error) or is not open
};

struct TcpReceive {
    TcpReceived what = TcpReceived::Nothing;
    std::size_t count = 0;
};

class TcpClient {
public:
    // A connect gives up after this long, TLS handshake included: an unreachable hub must not freeze the
    // game for minutes.
    static constexpr std::chrono::milliseconds kConnectTimeout{4000};

    TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    TcpClient(TcpClient&& other) noexcept;
    TcpClient& operator=(TcpClient&& other) noexcept;
    ~TcpClient();

    // Opens a connection, trying each address of `host` in turn, then (TLS) shakes hands and checks the
    // certificate; the name lookup, every attempt and the handshake share one overall time-out. Closes any
    // previous connection first. Blocks the calling thread. lastError() tells why it failed.
    TcpStatus connect(std::string_view host, int port, const TcpOptions& options = {},
        std::chrono::milliseconds timeout = kConnectTimeout);
    bool isOpen() const { return fd_ >= 0; }
    bool secure() const { return tls_ != nullptr; }
    // One line on the last failed connect (for TLS the certificate check's reason), or empty.
    const std::string& lastError() const { return error_; }

    // Small writes go out at once when On. Returns false when not open or the option was refused.
    bool setNoDelay(NoDelay mode);

    // Reads what is ready now, at most into.size() bytes, without blocking.
    TcpReceive receive(std::span<std::uint8_t> into);

    // Writes every byte (blocking until the kernel took them). False when not open or the connection
    // failed, e.g. the peer closed.
    bool write(std::string_view bytes);

    // Writes leave no user-space buffer behind, so a flush only reports whether the connection is open.
    bool flush() const { return isOpen(); }

    // Closes the connection; harmless when not open.
    void close();
    // Closes so that what was written still reaches the peer: no more writing, then what the peer still
    // sends is read and dropped until it closes or `deadline` passes (a close with unread data would reset
    // the connection, which can throw away the last writes). For the program's last moments.
    void finish(std::chrono::steady_clock::time_point deadline);

private:
    struct Tls;
    struct TlsDeleter {
        void operator()(Tls* tls) const;
    };
    TcpStatus startTls(std::string_view host, const TcpOptions& options, std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::unique_ptr<Tls, TlsDeleter> tls_;
    std::string error_;
};

}  // namespace platform
