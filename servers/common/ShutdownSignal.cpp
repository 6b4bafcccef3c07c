// Shutdown on SIGINT/SIGTERM through a self-pipe watched by a thread.
#include "common/ShutdownSignal.h"
#include "base/Verify.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tessarion::servers {

namespace {

// The write end of the pipe of the one live instance; the handler may only touch async-signal-safe state.
std::atomic<int> signalWriteFd{-1};
struct sigaction previousInt {};
struct sigaction previousTerm {};

// Byte written by the destructor to wake the watcher; no real signal has number 0.
constexpr unsigned char stopByte = 0;

extern "C" void onShutdownSignal(int signal)
{
    int saved = errno;
    int fd = signalWriteFd.load();
    if (fd >= 0) {
        unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] ssize_t ignored = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

ShutdownSignal::ShutdownSignal(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal))
{
    assert(signalWriteFd.load() < 0 && "only one ShutdownSignal may exist at a time");
    int fds[2];
    const int rc = ::pipe2(fds, O_CLOEXEC);
    VERIFY(rc == 0, "pipe2 failed");
    readFd_ = fds[0];
    // Non-blocking writes: a flood of signals must never block the handler.
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    signalWriteFd.store(fds[1]);

    struct sigaction action {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previousInt);
    ::sigaction(SIGTERM, &action, &previousTerm);

    watcher_ = std::thread([this] { watch(); });
}

ShutdownSignal::~ShutdownSignal()
{
    ::sigaction(SIGINT, &previousInt, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    int writeFd = signalWriteFd.exchange(-1);
    unsigned char byte = stopByte;
    // The pipe is nearly empty by now; retry only on interruption.
    while (::write(writeFd, &byte, 1) < 0 && errno == EINTR) {
    }
    watcher_.join();
    ::close(writeFd);
    ::close(readFd_);
}

void ShutdownSignal::watch()
{
    for (;;) {
        unsigned char byte = 0;
        ssize_t n = ::read(readFd_, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || byte == stopByte)
            return;
        onSignal_(byte);
    }
}

}  // namespace tessarion::servers
