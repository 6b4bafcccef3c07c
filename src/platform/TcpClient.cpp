// TCP over POSIX sockets and TLS over OpenSSL: a connect (handshake included) bounded by a time-out,
// reads that never block, writes without SIGPIPE.
#include "platform/TcpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Connects one socket to one address before `deadline`; the socket stays non-blocking.
TcpStatus connectOne(int fd, const addrinfo& address, SteadyClock::time_point deadline)
{
    // The existing flags are read first so that only O_NONBLOCK is added. Without it connect()
    // would block for as long as the kernel likes, whatever the deadline.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return TcpStatus::Failed;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        // EINPROGRESS is the normal answer of a non-blocking connect; any other error is final for
        // this address.
        if (errno != EINPROGRESS) return errno == ECONNREFUSED ? TcpStatus::Refused : TcpStatus::Failed;
        for (;;) {
            // The remaining time is worked out anew on each round, so a signal that interrupts
            // poll cannot stretch the budget. The cast cuts off fractions: 0.9 ms left counts as 0
            // and times out.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) return TcpStatus::TimedOut;
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return TcpStatus::Failed;
            if (ready == 0) return TcpStatus::TimedOut;
            break;
        }
        // A writable socket only means that the attempt has ended, well or badly. SO_ERROR tells
        // which.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return TcpStatus::Failed;
        if (error != 0) return error == ECONNREFUSED ? TcpStatus::Refused : TcpStatus::Failed;
    }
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
    // With AI_NUMERICHOST getaddrinfo fails on a name instead of asking a resolver, so this first
    // call may run on the caller's thread.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) == 0) return {found, &::freeaddrinfo};

    // Owned jointly by the caller and the helper thread. The caller may give up first, so the
    // thread must not refer to anything on the caller's stack; host and port are copied into it
    // for the same reason.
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
        // The result and the done flag change under one lock, so a woken caller sees both or
        // neither.
        const std::lock_guard lock(lookup->mutex);
        lookup->result = std::move(result);
        lookup->done = true;
        lookup->finished.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    // The predicate covers spurious wake-ups and a lookup that finished before the wait began. A
    // failed lookup also sets done, with a null result, so an unknown name returns at once and not
    // at the deadline.
    if (!lookup->finished.wait_until(lock, deadline, [&lookup] { return lookup->done; })) return nullptr;
    return lookup->result;
}

// Waits until fd is ready for `events`, at most until `deadline` (none: for as long as it takes). False
// when the deadline passed or poll failed.
bool waitFor(int fd, short events, std::optional<SteadyClock::time_point> deadline = std::nullopt)
{
    for (;;) {
        // A wait of -1 makes poll wait without limit.
        int wait = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - SteadyClock::now());
            if (left.count() <= 0) return false;
            wait = static_cast<int>(left.count());
        }
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        // An error or hang-up on the socket also makes poll return above 0. The caller's next read
        // or write then reports it.
        return ready > 0;
    }
}

// OpenSSL writes with write(2), which raises SIGPIPE on a connection the peer closed. While a guard lives,
// SIGPIPE is blocked on this thread, and one raised meanwhile is taken back before it is unblocked.
class SigpipeGuard {
public:
    SigpipeGuard()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE that was pending before the guard belongs to someone else, so the destructor
        // must leave it in place.
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeGuard()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!alreadyPending_ && sigismember(&pending, SIGPIPE) == 1) {
            // The zeroed time makes sigtimedwait return at once: it only takes the pending signal
            // off the queue. This has to come before the old mask is restored, or the signal would
            // be delivered at that moment.
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    // A copy would restore the mask a second time, so each guard stays tied to its scope.
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

bool isNumericAddress(const std::string& host)
{
    // in6_addr has room for both address kinds, 4 bytes or 16. Only the success of the parse
    // matters; the bytes are dropped.
    in6_addr buffer{};
    return ::inet_pton(AF_INET, host.c_str(), &buffer) == 1 || ::inet_pton(AF_INET6, host.c_str(), &buffer) == 1;
}

// The oldest queued OpenSSL error as one line, or `fallback`.
std::string opensslError(const char* fallback)
{
    // The code is taken before the queue is emptied, so that leftovers do not show up in a later
    // call's error.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return fallback;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

}  // namespace

// Either pointer may be null, because startTls() fills them one after the other and can return in
// between; the deleter allows for that.
struct TcpClient::Tls {
    SSL_CTX* context = nullptr;
    SSL* session = nullptr;
};

void TcpClient::TlsDeleter::operator()(Tls* tls) const
{
    // No close_notify: the peer sees the TCP close, and after a broken link OpenSSL must not write again.
    if (tls->session != nullptr) SSL_free(tls->session);
    if (tls->context != nullptr) SSL_CTX_free(tls->context);
    delete tls;
}

TcpStatus TcpClient::connect(std::string_view host, int port, const TcpOptions& options,
    std::chrono::milliseconds timeout)
{
    close();
    error_.clear();
    if (port < 1 || port > 65535) {
        error_ = "port " + std::to_string(port) + " is out of range";
        return TcpStatus::Failed;
    }
    // One fixed point in time is handed to the lookup, each attempt and the handshake. If the
    // lookup takes 1 s of a 4 s budget, 3 s remain for all the rest.
    const auto deadline = SteadyClock::now() + timeout;
    const std::string name(host);

    const std::shared_ptr<addrinfo> addresses = resolve(name, std::to_string(port), deadline);
    if (!addresses) {
        // resolve() returns null both for an unknown name and for a lookup that ran out of time;
        // the clock tells them apart.
        const bool late = SteadyClock::now() >= deadline;
        error_ = late ? "looking up " + name + " timed out" : name + " does not resolve";
        return late ? TcpStatus::TimedOut : TcpStatus::ResolveFailed;
    }

    // Holds the outcome of the latest attempt. If the first address is refused and the second
    // fails otherwise, the caller gets Failed. The starting value covers the case where no socket
    // could be created at all.
    TcpStatus status = TcpStatus::Failed;
    for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
        // SOCK_CLOEXEC keeps the connection from leaking into programs this process starts.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        status = connectOne(fd, *a, deadline);
        if (status == TcpStatus::Connected) {
            fd_ = fd;
            break;
        }
        ::close(fd);
        if (status == TcpStatus::TimedOut) break;  // the whole budget is spent
    }
    if (status != TcpStatus::Connected) {
        error_ = status == TcpStatus::TimedOut ? "connecting timed out"
            : status == TcpStatus::Refused     ? "connection refused"
                                               : "connecting failed";
        return status;
    }
    if (options.transport == Transport::Tls) {
        // The handshake runs on the socket already in fd_. If it fails, the socket is closed as
        // well, so isOpen() never reports a connection that was asked to be TLS but is still
        // plain.
        status = startTls(name, options, deadline);
        if (status != TcpStatus::Connected) {
            const std::string why = std::move(error_);
            close();
            error_ = why;
        }
    }
    return status;
}

// Needs a connected, non-blocking fd_. The session is built in a local owner, so each early return
// frees it, and tls_ is set only after the handshake succeeds. Until then secure() stays false.
TcpStatus TcpClient::startTls(std::string_view host, const TcpOptions& options, SteadyClock::time_point deadline)
{
    std::unique_ptr<Tls, TlsDeleter> tls(new Tls);
    ERR_clear_error();
    tls->context = SSL_CTX_new(TLS_client_method());
    if (tls->context == nullptr) {
        error_ = opensslError("TLS is not available");
        return TcpStatus::Failed;
    }
    SSL_CTX_set_min_proto_version(tls->context, TLS1_2_VERSION);
    // A peer that closes without close_notify reads as an orderly end of stream.
    SSL_CTX_set_options(tls->context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    // SSL_write may now return after part of the data has gone out; the loop in write() sends the
    // rest.
    SSL_CTX_set_mode(tls->context, SSL_MODE_ENABLE_PARTIAL_WRITE);
    // On a client SSL_VERIFY_PEER ends the handshake when the certificate chain does not verify,
    // so no data is exchanged with such a peer.
    SSL_CTX_set_verify(tls->context, SSL_VERIFY_PEER, nullptr);
    const int trusted = options.caFile.empty()
        ? SSL_CTX_set_default_verify_paths(tls->context)
        : SSL_CTX_load_verify_locations(tls->context, options.caFile.c_str(), nullptr);
    if (trusted != 1) {
        error_ = "cannot read the trusted authorities" + (options.caFile.empty() ? "" : " in " + options.caFile) +
            ": " + opensslError("unknown error");
        return TcpStatus::TlsFailed;
    }
    tls->session = SSL_new(tls->context);
    if (tls->session == nullptr || SSL_set_fd(tls->session, fd_) != 1) {
        error_ = opensslError("TLS set-up failed");
        return TcpStatus::Failed;
    }
    // The certificate must name the host we asked for: its DNS name, or its IP address for a numeric one.
    const std::string name(host);
    // A numeric host is matched against the IP addresses in the certificate and sends no server
    // name, since that TLS extension carries DNS names only.
    if (isNumericAddress(name)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls->session), name.c_str());
    } else {
        SSL_set_tlsext_host_name(tls->session, name.c_str());
        // A wildcard must fill a whole label: "*.example.com" can match, "w*.example.com" cannot.
        SSL_set_hostflags(tls->session, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        SSL_set1_host(tls->session, name.c_str());
    }
    for (;;) {
        // SSL_get_error also looks at this thread's error queue, so an old entry would make a
        // harmless "want read" look like a failure. The same clearing precedes SSL_read and
        // SSL_write.
        ERR_clear_error();
        int result = 0;
        {
            // The guard covers only the call that may write, so SIGPIPE is not held back during
            // the wait below.
            SigpipeGuard guard;
            result = SSL_connect(tls->session);
        }
        if (result == 1) break;
        const int reason = SSL_get_error(tls->session, result);
        if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE) {
            // The handshake can fail for reasons other than the certificate. Only a verify result
            // other than X509_V_OK is reported as a refused certificate.
            const long verified = SSL_get_verify_result(tls->session);
            error_ = verified != X509_V_OK
                ? std::string("certificate refused: ") + X509_verify_cert_error_string(verified)
                : "TLS handshake failed: " + opensslError("the peer closed the connection");
            return TcpStatus::TlsFailed;
        }
        // The handshake goes both ways, so OpenSSL names the direction it is stuck on. Waiting for
        // the other one could spin or sleep until the deadline.
        if (!waitFor(fd_, reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline)) {
            error_ = "the TLS handshake timed out";
            return TcpStatus::TimedOut;
        }
    }
    tls_ = std::move(tls);
    return TcpStatus::Connected;
}

bool TcpClient::setNoDelay(NoDelay mode)
{
    if (!isOpen()) return false;
    const int on = mode == NoDelay::On ? 1 : 0;
    return ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

TcpReceive TcpClient::receive(std::span<std::uint8_t> into)
{
    if (!isOpen()) return {TcpReceived::Failed};
    // Without this, recv with a zero length would return 0, which reads as Closed below.
    if (into.empty()) return {TcpReceived::Nothing};
    if (tls_) {
        ERR_clear_error();
        // SSL_read takes its length as an int, so a larger buffer is capped; the caller gets the
        // rest with further calls.
        const int n = SSL_read(tls_->session, into.data(), static_cast<int>(std::min<std::size_t>(into.size(), INT32_MAX)));
        if (n > 0) return {TcpReceived::Data, static_cast<std::size_t>(n)};
        switch (SSL_get_error(tls_->session, n)) {
            case SSL_ERROR_WANT_READ:
            // An incomplete TLS record gives no plain bytes yet, even though the socket had data.
            // That is Nothing, not an error.
            case SSL_ERROR_WANT_WRITE: return {TcpReceived::Nothing};
            case SSL_ERROR_ZERO_RETURN: return {TcpReceived::Closed};
            default: ERR_clear_error(); return {TcpReceived::Failed};
        }
    }
    for (;;) {
        const ssize_t n = ::recv(fd_, into.data(), into.size(), MSG_DONTWAIT);
        if (n > 0) return {TcpReceived::Data, static_cast<std::size_t>(n)};
        if (n == 0) return {TcpReceived::Closed};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {TcpReceived::Nothing};
        return {TcpReceived::Failed};
    }
}

bool TcpClient::write(std::string_view bytes)
{
    if (!isOpen()) return false;
    // The view shrinks from the front as bytes are accepted: if 4096 of 10000 go out, the next
    // round offers the remaining 5904. On a false return, part of the data may already have been
    // sent.
    while (!bytes.empty()) {
        if (tls_) {
            ERR_clear_error();
            int n = 0;
            {
                SigpipeGuard guard;
                n = SSL_write(tls_->session, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
            }
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            const int reason = SSL_get_error(tls_->session, n);
            if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE) {
                ERR_clear_error();
                return false;
            }
            // The same bytes are offered again once the socket is ready, as OpenSSL requires.
            if (!waitFor(fd_, reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT)) return false;
            continue;
        }
        // MSG_NOSIGNAL: a peer that went away gives EPIPE here instead of killing the process.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The socket stays non-blocking after connecting, so a full send buffer gives EAGAIN;
            // waiting for POLLOUT turns this into a blocking write.
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd_, POLLOUT)) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void TcpClient::finish(std::chrono::steady_clock::time_point deadline)
{
    if (!isOpen()) return;
    ::shutdown(fd_, SHUT_WR);
    // Raw reads: what TLS records still come in are dropped unread.
    char drop[4096];
    while (waitFor(fd_, POLLIN, deadline)) {
        const ssize_t n = ::recv(fd_, drop, sizeof drop, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) break;
    }
    close();
}

void TcpClient::close()
{
    // SSL_set_fd does not hand over the descriptor, so freeing the session leaves it open and it
    // is closed once, below. Setting fd_ to -1 makes a repeated call harmless.
    tls_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace platform
