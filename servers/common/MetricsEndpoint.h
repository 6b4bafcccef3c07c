// The metrics over HTTP on a loopback port of a server's own, for a Prometheus scraper on the same host:
// "GET /metrics" answers Metrics::text(). One small thread, one connection at a time.
#pragma once

#include "base/Result.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace tessarion::servers {

class MetricsEndpoint {
public:
    // Listens on 127.0.0.1:port (0 picks a free port) and serves on a thread until destroyed.
    static base::Result<std::unique_ptr<MetricsEndpoint>> open(int port);
    ~MetricsEndpoint();
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    int port() const { return port_; }

    MetricsEndpoint(int listener, int port);

private:
    void serve();
    void answer(int connection);

    int listener_;
    int port_;
    int wake_[2] = {-1, -1};  // a pipe: a byte on it ends serve()
    std::thread thread_;
};

}  // namespace tessarion::servers
