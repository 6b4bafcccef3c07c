// Runs the real tessarion-backend program from TESSARION_BIN on a free loopback port.
#include "BackendProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace tessarion::backend::test {

namespace {

// Forks and executes the server with its stdout tied to a pipe, then learns the port from the line
// the child prints there. The constructor returns once that port is known, and otherwise kills the
// child and throws. From then on pid_ tells whether a child is left to reap: stop() sets it to -1
// after waiting, so the destructor does nothing after an explicit stop.
std::string programPath()
{
    const char* bin = std::getenv("TESSARION_BIN");
    if (!bin) throw std::runtime_error("TESSARION_BIN is not set");
    return std::string(bin) + "/tessarion-backend";
}

}  // namespace

BackendProcess::BackendProcess(const std::string& db, const std::string& keyFile, std::vector<std::string> extraArgs,
    std::string logPath)
{
    if (logPath.empty()) logPath = db + ".log";
    // The servers' shared secret, beside the key: tests sign match tickets with the same text.
    const std::string secretFile = keyFile + ".secret";
    std::ofstream(secretFile) << testServerSecret << "\n";
    std::vector<std::string> args{programPath(), "--bind", "127.0.0.1", "--port", "0", "--db", db,
        "--key-file", keyFile, "--secret-file", secretFile, "--hash-ops", "1", "--hash-memory-kib", "8",
        "--sign-ups-per-address", "1000"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // Request logs go to a file, so a failing test can be looked into.
        if (FILE* file = std::freopen(logPath.c_str(), "a", stderr); !file) _exit(126);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);

    // Reads "listening on 127.0.0.1:PORT\n" with a deadline (generous: CI may run many tests on two cores).
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[128];
        const ssize_t count = read(out[0], buffer, sizeof buffer);
        if (count <= 0) break;
        line.append(buffer, static_cast<std::size_t>(count));
    }
    close(out[0]);
    const std::size_t colon = line.rfind(':');
    if (line.find('\n') == std::string::npos || colon == std::string::npos) {
        stop(SIGKILL);
        std::ifstream log(logPath);
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        throw std::runtime_error("tessarion-backend did not start: '" + line + "'\n" + logged);
    }
    port_ = std::atoi(line.c_str() + colon + 1);
}

BackendProcess::~BackendProcess()
{
    if (pid_ > 0) stop(SIGTERM);
}

int BackendProcess::stop(int signal)
{
    // Without this check a second stop would call kill with -1, which signals every process the
    // user may signal.
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return status;
}

}  // namespace tessarion::backend::test
