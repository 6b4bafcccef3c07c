// TcpClient's construction, moves and destruction: the same over a socket and over the browser's WebSocket,
// since both keep the connection in the same members and close() releases it.
#include "platform/TcpClient.h"

#include <utility>

namespace platform {

TcpClient::TcpClient() = default;

TcpClient::TcpClient(TcpClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      tls_(std::move(other.tls_)),
      error_(std::move(other.error_))
{
}

TcpClient& TcpClient::operator=(TcpClient&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        tls_ = std::move(other.tls_);
        error_ = std::move(other.error_);
    }
    return *this;
}

TcpClient::~TcpClient() { close(); }

}  // namespace platform
