// tessarion-hub: the real-time message hub of the game (channels, presence answers, matchmaking).
#include "HubServer.h"

#include "common/FlagParser.h"
#include "common/Log.h"
#include "common/ShutdownSignal.h"

#include <cmath>
#include <iostream>
#include <sys/resource.h>

using namespace tessarion;

namespace {

// Many thousands of connections need as many descriptors as the hard limit allows.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    hubserver::HubServer::Options options;
    options.port = 7100;
    double idleSeconds = 120;
    double frameSeconds = 10;
    double outputBudgetMiB = static_cast<double>(options.outputBudget) / (1024 * 1024);
    int keepAliveIdle = static_cast<int>(options.keepAlive.idle.count());
    int keepAliveInterval = static_cast<int>(options.keepAlive.interval.count());

    servers::FlagParser flags("tessarion-hub",
        "Real-time message hub: channels, presence answers and matchmaking over TCP.");
    flags.addString("bind", &options.bind, "address to listen on");
    flags.addInt("port", &options.port, "TCP port (0 picks a free one; the log names it)", 0, 65535);
    flags.addInt("version", &options.announcedVersion, "game version announced in \"BI\" answers", 0, 1000000);
    flags.addInt("max-clients", &options.maxClients, "connections served at once; further ones are refused", 1,
        10000000);
    flags.addInt("max-per-address", &options.maxPerAddress, "connections from one address at once", 1, 10000000);
    flags.addDouble("idle-timeout", &idleSeconds,
        "seconds without a complete frame before a connection that never subscribed is closed", 0.1, 86400);
    flags.addDouble("frame-timeout", &frameSeconds, "seconds within which a frame that has begun must end", 0.1,
        86400);
    flags.addDouble("output-budget", &outputBudgetMiB,
        "MiB of unsent output all connections may hold together; past it the largest holders are closed", 0.01,
        1024 * 1024);
    flags.addInt("keepalive-idle", &keepAliveIdle,
        "seconds of silence before the first keep-alive probe (subscribed connections are never closed for "
        "silence)",
        1, 86400);
    flags.addInt("keepalive-interval", &keepAliveInterval, "seconds between keep-alive probes", 1, 3600);
    flags.addInt("keepalive-probes", &options.keepAlive.probes,
        "unanswered keep-alive probes after which a peer counts as gone", 1, 100);
    servers::FlagParseResult parsed = flags.parse(argc, argv);
    if (parsed.outcome == servers::FlagOutcome::ShowHelp) {
        std::cout << flags.helpText();
        return 0;
    }
    if (parsed.outcome == servers::FlagOutcome::Error) {
        std::cerr << parsed.error << '\n';
        return 2;
    }
    options.idleTimeout = std::chrono::milliseconds(std::llround(idleSeconds * 1000));
    options.frameTimeout = std::chrono::milliseconds(std::llround(frameSeconds * 1000));
    options.outputBudget = static_cast<std::size_t>(outputBudgetMiB * 1024 * 1024);
    options.keepAlive.idle = std::chrono::seconds(keepAliveIdle);
    options.keepAlive.interval = std::chrono::seconds(keepAliveInterval);

    raiseDescriptorLimit();
    asio::io_context io(1);
    hubserver::HubServer server(io, options);
    if (std::error_code error = server.start()) {
        servers::Log::error("cannot listen on " + options.bind + ":" + std::to_string(options.port) + ": " +
            error.message());
        return 1;
    }
    servers::ShutdownSignal shutdown([&](int) { asio::post(io, [&] { server.stop(); }); });
    io.run();
    servers::Log::info("stopped");
    return 0;
}
