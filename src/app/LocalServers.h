#pragma once
// The local hub and backend for play on one machine: started beside the game when the build
// configuration points at loopback addresses where nothing listens yet, and stopped with the game.

#include <filesystem>
#include <memory>
#include <string>

#include "base/Result.h"
#include "platform/ChildProcess.h"

namespace app {

class LocalServers {
public:
    static constexpr const char* secretFileName = "server-secret.key";

    // For each of the hub and the backend of the installed build configuration: when its address is a
    // loopback one and nothing answers there, starts tessarion-hub / tessarion-backend from `programDir`
    // on that address and waits until it listens. The backend keeps its database and a signing key (the
    // configuration's, written for it) in `dataDir`/servers; the servers' shared secret is there too
    // (server-secret.key, made once). Servers already listening are reused.
    static base::Result<std::unique_ptr<LocalServers>> ensure(const std::filesystem::path& programDir,
        const std::filesystem::path& dataDir);

    bool startedHub() { return hub_.running(); }
    bool startedBackend() { return backend_.running(); }

    // True when a TCP connection to host:port opens.
    static bool listening(const std::string& host, int port);
    // "127.x.x.x", "localhost" and "::1".
    static bool loopback(const std::string& host);

private:
    platform::ChildProcess hub_;
    platform::ChildProcess backend_;
};

}  // namespace app
