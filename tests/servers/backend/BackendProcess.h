// Runs the real tessarion-backend program from TESSARION_BIN on a free loopback port.
#pragma once

#include "../common/TestSecret.h"

#include <string>
#include <vector>

namespace tessarion::backend::test {

// The shared server secret every test backend runs with (written beside its key file), so tests can
// sign the tickets the hub would give.
using servers::test::testServerSecret;

class BackendProcess {
public:
    // Starts the program with --port 0 and the given database and key file, a shared secret written
    // to the key file's path with ".secret" added (plus cheap password
    // hashing and a generous sign-up limit so tests stay quick) and waits up to 10 s for the port it
    // prints. Its log goes to logPath, by default the database file's path with ".log" added. Throws
    // when it does not start.
    BackendProcess(const std::string& db, const std::string& keyFile, std::vector<std::string> extraArgs = {},
        std::string logPath = {});
    // Stops the program with SIGTERM if it still runs.
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    int port() const { return port_; }

    // Sends signal and waits up to 10 s for the program to end; returns its exit status as waitpid
    // reports it, or -1 when it did not end in time (it is then killed).
    int stop(int signal);

private:
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace tessarion::backend::test
