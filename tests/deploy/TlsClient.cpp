// TLS over a socket bound to a loopback source address, with OpenSSL directly.
#include "TlsClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace deploytest {

struct TlsClient::State {
    int fd = -1;
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
};

namespace {

sockaddr_in loopback(const std::string& address, int port)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &out.sin_addr) != 1) throw std::runtime_error("bad address " + address);
    return out;
}

}  // namespace

TlsClient::TlsClient(const std::string& from, int port)
    : state_(std::make_unique<State>())
{
    state_->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval timeout{5, 0};
    ::setsockopt(state_->fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(state_->fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const sockaddr_in source = loopback(from, 0);
    const sockaddr_in target = loopback("127.0.0.1", port);
    if (::bind(state_->fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(state_->fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        throw std::runtime_error("cannot connect from " + from);
    state_->context = SSL_CTX_new(TLS_client_method());
    state_->ssl = SSL_new(state_->context);
    SSL_set_fd(state_->ssl, state_->fd);
    SSL_set_tlsext_host_name(state_->ssl, "localhost");
    if (SSL_connect(state_->ssl) != 1) throw std::runtime_error("no TLS handshake from " + from);
    // From here reads poll: a read that finds no data answers "want read" rather than blocking.
    ::fcntl(state_->fd, F_SETFL, ::fcntl(state_->fd, F_GETFL) | O_NONBLOCK);
}

TlsClient::~TlsClient()
{
    if (state_->ssl) SSL_free(state_->ssl);
    if (state_->context) SSL_CTX_free(state_->context);
    if (state_->fd >= 0) ::close(state_->fd);
}

bool TlsClient::closedWithin(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    char buffer[256];
    while (std::chrono::steady_clock::now() < deadline) {
        if (SSL_pending(state_->ssl) == 0) {
            pollfd ready{state_->fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) return false;
        }
        if (SSL_read(state_->ssl, buffer, sizeof buffer) > 0) continue;
        // Session tickets and the like arrive without data: only an end or a failure means closed.
        const int error = SSL_get_error(state_->ssl, -1);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return true;
    }
    return false;
}

}  // namespace deploytest
