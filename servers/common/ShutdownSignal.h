// Clean shutdown for the servers: waits for SIGINT or SIGTERM on a thread of its own and calls a callback.
#pragma once

#include <functional>
#include <thread>

namespace tessarion::servers {

// While an instance exists, SIGINT and SIGTERM no longer kill the process: the signal handler only writes the
// signal number into a pipe (async-signal-safe), and the watcher thread calls onSignal(signal) for each one.
// The callback runs on the watcher thread, so it must hand the work to the server thread in a thread-safe
// way (asio::post, httplib::Server::stop, an atomic flag). At most one instance may exist at a time; the
// destructor stops the thread and restores the previous handlers.
class ShutdownSignal {
public:
    explicit ShutdownSignal(std::function<void(int signal)> onSignal);
    ~ShutdownSignal();

    ShutdownSignal(const ShutdownSignal&) = delete;
    ShutdownSignal& operator=(const ShutdownSignal&) = delete;

private:
    void watch();

    std::function<void(int)> onSignal_;
    int readFd_ = -1;
    std::thread watcher_;
};

}  // namespace tessarion::servers
