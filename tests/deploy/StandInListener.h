// A listening socket on a free loopback port that stands for a server behind nginx and tells what the
// first connection to reach it sent, so a test can see where nginx routed a connection.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace deploytest {

class StandInListener {
public:
    // Listens on 127.0.0.1 at a free port, or throws.
    StandInListener();
    ~StandInListener();
    StandInListener(const StandInListener&) = delete;
    StandInListener& operator=(const StandInListener&) = delete;

    int port() const { return port_; }
    // What the next connection sent within `wait` of its arrival (up to 4 KiB, or until it went quiet for
    // 300 ms), or nothing when no connection came within `wait`.
    std::optional<std::string> nextConnection(std::chrono::milliseconds wait);

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace deploytest
