#pragma once
// A program started by the game and stopped with it (the local hub and backend of `./play`).

#include <filesystem>
#include <string>
#include <vector>

#include "base/Result.h"

namespace platform {

class ChildProcess {
public:
    // Starts `program` with `args` (no shell), its output appended to `logFile`. Fails with one line when
    // the program cannot be started.
    static base::Result<ChildProcess> start(const std::filesystem::path& program, const std::vector<std::string>& args,
        const std::filesystem::path& logFile);

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Stops the program if it still runs.
    ~ChildProcess();

    // The program still runs (it has not exited).
    bool running();
    // SIGTERM, then up to 5 s for the program to exit, then SIGKILL. Harmless when it has ended.
    void stop();
    int pid() const { return pid_; }

private:
    int pid_ = -1;
};

}  // namespace platform
