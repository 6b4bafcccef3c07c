// Local hub and backend.
#include "app/LocalServers.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/BuildConfiguration.h"
#include "platform/SecureRandom.h"
#include "platform/TcpClient.h"
#include "platform/ValueEncryptor.h"
#include "base/ParseNumber.h"

namespace app {
namespace {

// Starts the hub and the backend as child processes for those configured loopback addresses where
// nothing listens yet. ensure reads the addresses from the build configuration and takes the hub
// first, then the backend, through the same steps: probe the port, start the program with a log in
// the "servers" data folder, and wait until it accepts a connection. The first failure ends the
// work with an error that names the server or the file concerned.
struct Address {
    std::string host;
    int port = 0;
};

// "http://HOST:PORT/…" to its host and port (80 without one); nothing for other schemes.
std::optional<Address> httpAddress(const std::string& url)
{
    constexpr std::string_view scheme = "http://";
    if (!url.starts_with(scheme)) return std::nullopt;
    const std::string rest = url.substr(scheme.size());
    const std::string authority = rest.substr(0, rest.find('/'));
    const std::size_t colon = authority.rfind(':');
    if (colon == std::string::npos) return Address{authority, 80};
    const std::optional<int> port = base::parseNumber<int>(std::string_view(authority).substr(colon + 1));
    if (!port) return std::nullopt;
    return Address{authority.substr(0, colon), *port};
}

// Waits up to 10 s for the started program to listen; fails when it ends first or never listens.
base::Status awaitListening(platform::ChildProcess& child, const Address& a, const std::filesystem::path& log)
{
    // The steady clock keeps the limit at 10 s even when the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (LocalServers::listening(a.host, a.port)) return {};
        // A program that has ended will not listen any more, so this reports it without waiting
        // out the 10 s.
        if (!child.running()) return base::Error{"it ended at once; see " + log.string()};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Stopped before giving up, so that no late starter takes the port after the error was
    // reported.
    child.stop();
    return base::Error{"it did not listen within 10 s; see " + log.string()};
}

// The servers' shared secret, which both servers are given: `folder`/server-secret.key, made on first use
// from 32 random bytes as 64 hex digits, readable by its owner only.
base::Result<std::filesystem::path> serverSecretFile(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / LocalServers::secretFileName;
    if (std::filesystem::exists(path)) return path;
    const std::string hex = platform::SecureRandom::hex(32);
    // Created with its mode, so it is never readable by others, not even for a moment.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return base::Error{"cannot create " + path.string()};
    const bool written = ::write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
    ::close(fd);
    if (!written) return base::Error{"cannot write " + path.string()};
    return path;
}

}  // namespace

// Compares the text without a name lookup, so another name for this machine does not count as
// loopback.
bool LocalServers::loopback(const std::string& host) { return host.starts_with("127.") || host == "localhost" || host == "::1"; }

bool LocalServers::listening(const std::string& host, int port)
{
    platform::TcpClient probe;
    const bool open = probe.connect(host, port) == platform::TcpStatus::Connected;
    probe.close();
    return open;
}

base::Result<std::unique_ptr<LocalServers>> LocalServers::ensure(const std::filesystem::path& programDir,
    const std::filesystem::path& dataDir)
{
    const platform::BuildConfiguration& config = platform::BuildConfiguration::shared();
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    auto servers = std::make_unique<LocalServers>();
    const std::filesystem::path folder = dataDir / "servers";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return base::Error{"cannot create " + folder.string() + ": " + ec.message()};

    const Address hub{e.DecryptString(config.encrypted("hubHost")), e.DecryptInt(config.encrypted("hubPort"))};
    const auto backend = httpAddress(e.DecryptString(config.encrypted("bazaAdresaNOVA")));
    const bool startHub = config.plain("hubTls") != "1" && loopback(hub.host) && !listening(hub.host, hub.port);
    const bool startBackend = backend && loopback(backend->host) && !listening(backend->host, backend->port);
    // The backend signs the hub tickets that the hub checks, with the secret both are given.
    std::filesystem::path secret;
    if (startHub || startBackend) secret = TRY(serverSecretFile(folder));

    if (startHub) {
        const std::filesystem::path log = folder / "hub.log";
        auto child = platform::ChildProcess::start(programDir / "tessarion-hub",
            {"--bind", hub.host, "--port", std::to_string(hub.port), "--secret-file", secret.string()}, log);
        if (!child) return base::Error{"local hub: " + child.error()};
        servers->hub_ = std::move(*child);
        if (base::Status s = awaitListening(servers->hub_, hub, log); !s) return base::Error{"local hub: " + s.error()};
    }

    if (startBackend) {
        // The backend checks the signatures the game makes with the configuration's key.
        const std::filesystem::path key = folder / "signing.key";
        {
            std::ofstream out(key, std::ios::trunc);
            out << e.DecryptString(config.encrypted("bazaKljuc"));
            if (!out) return base::Error{"cannot write " + key.string()};
        }
        ::chmod(key.c_str(), 0600);
        const std::filesystem::path log = folder / "backend.log";
        auto child = platform::ChildProcess::start(programDir / "tessarion-backend",
            {"--bind", backend->host, "--port", std::to_string(backend->port), "--db", (folder / "tessarion.db").string(),
                "--key-file", key.string(), "--secret-file", secret.string()},
            log);
        if (!child) return base::Error{"local backend: " + child.error()};
        servers->backend_ = std::move(*child);
        if (base::Status s = awaitListening(servers->backend_, *backend, log); !s)
            return base::Error{"local backend: " + s.error()};
    }
    return servers;
}

}  // namespace app
