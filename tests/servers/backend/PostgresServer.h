// A PostgreSQL server of the tests' own: initdb and postgres in a temporary folder, reached through a
// unix socket in that folder (no port to collide with). PostgreSQL refuses to run as root, so under root
// it runs as the unprivileged user nobody.
#pragma once

#include "TempDir.h"

#include <memory>
#include <string>

namespace tessarion::backend::test {

class PostgresServer {
public:
    // The one server of this test process, started on first use (about a second); null when PostgreSQL
    // is not installed or did not start, with whyNot saying which.
    static PostgresServer* shared(std::string& whyNot);
    // A server of the caller's own, for a test that stops it; null as for shared().
    static std::unique_ptr<PostgresServer> own(std::string& whyNot);

    // Stops the server (fast shutdown) and removes its folder.
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Creates a fresh, empty database and returns its connection URI; throws when that fails.
    std::string newDatabase();

    // Stops the server (fast shutdown) and keeps its data; resume() starts it again on the same data and
    // socket, and returns empty on success, else why not.
    void stop();
    std::string resume();

private:
    PostgresServer() = default;
    // Starts the server; empty on success, else why not.
    std::string start(const std::string& binaries);
    // Runs postgres on the folder's data and waits until it answers.
    std::string run();

    TempDir dir_;
    std::string socketDir_;
    std::string binaries_;
    int pid_ = -1;
    int databases_ = 0;
};

}  // namespace tessarion::backend::test
