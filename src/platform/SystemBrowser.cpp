// Web addresses handed to xdg-open, as one argument (never through a shell).
#include "platform/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/Log.h"

extern char** environ;

namespace platform {

bool SystemBrowser::open(const std::string& address)
{
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        logLine(LogKind::Warning, "cannot open " + address + ": xdg-open is not available");
        return false;
    }
    // xdg-open hands the address to the browser and exits; reaping it keeps no zombie behind.
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        logLine(LogKind::Warning, "no program opened " + address);
        return false;
    }
    return true;
}

}  // namespace platform
