// A bare TLS connection to nginx from a chosen loopback address (127.0.0.x), so a test can stand for
// players at different addresses. The certificate is not checked: these tests are about what lies behind.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace deploytest {

class TlsClient {
public:
    // Connects from `from` to 127.0.0.1:port and completes the handshake within 5 s, or throws.
    TlsClient(const std::string& from, int port);
    ~TlsClient();
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    // True when the other end closes the connection within `wait` (bytes that come before are dropped).
    bool closedWithin(std::chrono::milliseconds wait);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace deploytest
