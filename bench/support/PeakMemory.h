// The peak resident memory of one process, as the kernel counts it (VmHWM): the game's own figure, apart
// from the servers a benchmark starts beside it.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace bench {

// VmHWM of process `pid` in KiB (this process by default); 0 when it cannot be read (the process is gone).
inline long PeakKiB(pid_t pid = ::getpid())
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

}  // namespace bench
