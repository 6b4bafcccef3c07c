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

    // Stops the server (fast shutdown) and removes its folder.
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Creates a fresh, empty database and returns its connection URI; throws when that fails.
    std::string newDatabase();

private:
    PostgresServer() = default;
    // Starts the server; empty on success, else why not.
    std::string start(const std::string& binaries);

    TempDir dir_;
    std::string socketDir_;
    int pid_ = -1;
    int databases_ = 0;
};

}  // namespace tessarion::backend::test
