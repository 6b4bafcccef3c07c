// tessarion-hub: the real-time message hub of the game (channels, presence answers, matchmaking).
#include "HubServer.h"

#include "common/DescriptorLimit.h"
#include "common/FlagParser.h"
#include "common/Log.h"
#include "common/MetricsEndpoint.h"
#include "common/SecretFile.h"
#include "common/ShutdownSignal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <unistd.h>

using namespace tessarion;

namespace {

// Turns the command line into the hub's options, then runs the hub on one event loop until a
// shutdown signal stops it. Some flags write straight into the options, others into locals of main
// that are converted and copied over only after parsing succeeded. A Redis address is checked
// together with the node name and becomes the cluster options; without one the hub serves alone.
// The exit code is 0 after help or a normal stop, 2 for bad arguments and 1 when listening fails.
std::string defaultNodeId()
{
    // The array is zeroed and gethostname gets one byte less than its size, so the name ends in a
    // zero byte even when the system cuts a long one without adding it.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == 0)
        return "hub";
    return name;
}

bool validNodeId(std::string_view id)
{
    // The lambda takes unsigned char because std::isalnum is undefined for the negative values a
    // plain char can have.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

// Gives nothing for a bad address and for a bad node name alike, which is why main's error text
// speaks of both flags. "cache:6379" gives the host "cache" and the port 6379.
std::optional<hubserver::Cluster::Options> clusterOptions(std::string_view redis, const std::string& nodeId,
    double heartbeatSeconds)
{
    // The last colon splits, so a host with colons of its own keeps them: "::1:6379" gives the
    // host "::1".
    std::size_t colon = redis.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || !validNodeId(nodeId))
        return std::nullopt;
    std::string_view portText = redis.substr(colon + 1);
    int port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first non-digit without an error, so "6379x" is caught only by
    // comparing end. An empty port sets ec, and 70000 parses but fails the range, which also keeps
    // the cast to unsigned short lossless.
    if (ec != std::errc{} || end != portText.data() + portText.size() || port < 1 || port > 65535)
        return std::nullopt;
    hubserver::Cluster::Options cluster;
    cluster.redisHost = std::string(redis.substr(0, colon));
    cluster.redisPort = static_cast<unsigned short>(port);
    cluster.nodeId = nodeId;
    cluster.heartbeat = std::chrono::milliseconds(std::llround(heartbeatSeconds * 1000));
    return cluster;
}

std::vector<std::string> commaSeparated(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty())
            items.emplace_back(item);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return items;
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
        "Real-time message hub: channels, presence answers and matchmaking over TCP and WebSocket.");
    flags.addString("bind", &options.bind, "address to listen on");
    flags.addInt("port", &options.port, "TCP port (0 picks a free one; the log names it)", 0, 65535);
    flags.addInt("version", &options.announcedVersion, "game version announced in \"BI\" answers", 0, 1000000);
    flags.addInt("max-clients", &options.maxClients, "connections served at once; further ones are refused", 1,
        10000000);
    flags.addInt("max-per-address", &options.maxPerAddress, "connections from one address at once", 1, 10000000);
    int metricsPort = 0;
    flags.addInt("metrics-port", &metricsPort,
        "loopback port for the Prometheus metrics (GET http://127.0.0.1:PORT/metrics); 0: none", 0, 65535);
    flags.addSwitch("proxy-protocol", &options.proxyProtocol,
        "every connection begins with a PROXY protocol header (nginx's proxy_protocol); its client address counts");
    flags.addInt("ws-port", &options.webSocketPort,
        "port for the same service over WebSocket (binary messages, same frames); 0 picks a free one, -1: none", -1,
        65535);
    flags.addSwitch("ws-proxy-protocol", &options.webSocketProxyProtocol,
        "every WebSocket connection begins with a PROXY protocol header; its client address counts");
    std::string wsOrigins;
    flags.addString("ws-origins", &wsOrigins,
        "comma-separated origins allowed to open WebSocket connections (https://example.org); empty: any");
    std::string wsTrustedProxies;
    flags.addString("ws-trusted-proxies", &wsTrustedProxies,
        "comma-separated proxy addresses whose X-Forwarded-For names a WebSocket client (its last address)");
    flags.addDouble("idle-timeout", &idleSeconds,
        "seconds without a complete frame before a connection that never subscribed is closed", 0.1, 86400);
    flags.addDouble("frame-timeout", &frameSeconds, "seconds within which a frame that has begun must end", 0.1,
        86400);
    flags.addDouble("output-budget", &outputBudgetMiB,
        "MiB of unsent output all connections may hold together; past it the largest holders are closed", 0.01,
        1024 * 1024);
    int maxDeliveries = static_cast<int>(options.session.maxDeliveriesPerSecond);
    flags.addInt("max-deliveries-per-second", &maxDeliveries,
        "work one connection may cause per second (a frame counts one, or the payloads it makes the hub "
        "deliver); past it the hub reads no more from it until the second is over",
        1, 1000000000);
    flags.addInt("keepalive-idle", &keepAliveIdle,
        "seconds of silence before the first keep-alive probe (subscribed connections are never closed for "
        "silence)",
        1, 86400);
    flags.addInt("keepalive-interval", &keepAliveInterval, "seconds between keep-alive probes", 1, 3600);
    flags.addInt("keepalive-probes", &options.keepAlive.probes,
        "unanswered keep-alive probes after which a peer counts as gone", 1, 100);
    std::string redis;
    std::string nodeId = defaultNodeId();
    double heartbeatSeconds = 2;
    flags.addString("redis", &redis,
        "HOST:PORT of the Redis that joins several hubs into one cluster (empty: this hub serves alone)");
    std::string redisPasswordFile;
    hubserver::RedisSecurity redisSecurity;
    flags.addString("redis-user", &redisSecurity.user, "the Redis user (ACL) to log in as; empty: the default user");
    flags.addString("redis-password-file", &redisPasswordFile,
        "file holding the Redis password (requirepass or the user's), sent with AUTH; never logged");
    flags.addSwitch("redis-tls", &redisSecurity.tls, "reach Redis over TLS (its tls-port), checking its certificate");
    flags.addString("redis-ca-file", &redisSecurity.caFile,
        "authorities that sign Redis's certificate (PEM); empty: the system's");
    flags.addString("node-id", &nodeId, "this node's name in the cluster and its logs (letters, digits, . _ -)");
    flags.addDouble("heartbeat", &heartbeatSeconds,
        "seconds between presence renewals in a cluster; a node silent for three is dropped from the counts", 0.05,
        60);
    std::string secretFile;
    flags.addString("secret-file", &secretFile,
        "file holding the secret shared by every hub and backend node, which signs tickets (required)");
    servers::FlagParseResult parsed = flags.parse(argc, argv);
    if (parsed.outcome == servers::FlagOutcome::ShowHelp) {
        std::cout << flags.helpText();
        return 0;
    }
    if (parsed.outcome == servers::FlagOutcome::Error) {
        std::cerr << parsed.error << '\n';
        return 2;
    }
    if (secretFile.empty()) {
        std::cerr << "--secret-file is required\n";
        return 2;
    }
    base::Result<std::string> secret = servers::readSecretFile(secretFile);
    if (!secret) {
        servers::Log::error(secret.error());
        return 1;
    }
    options.secret = std::move(*secret);
    if (!redis.empty()) {
        std::optional<hubserver::Cluster::Options> cluster = clusterOptions(redis, nodeId, heartbeatSeconds);
        if (!cluster) {
            std::cerr << "--redis: expected HOST:PORT; --node-id: letters, digits, '.', '_' or '-'\n";
            return 2;
        }
        if (!redisPasswordFile.empty()) {
            const auto password = servers::readSecretFile(redisPasswordFile);
            if (!password) {
                servers::Log::error(password.error());
                return 1;
            }
            redisSecurity.password = *password;
        }
        cluster->redisSecurity = redisSecurity;
        options.cluster = cluster;
    }
    options.webSocket.allowedOrigins = commaSeparated(wsOrigins);
    for (const std::string& proxy : commaSeparated(wsTrustedProxies)) {
        boost::system::error_code error;
        options.webSocket.trustedProxies.push_back(boost::asio::ip::make_address(proxy, error));
        if (error) {
            std::cerr << "--ws-trusted-proxies: " << proxy << " is not an IP address\n";
            return 2;
        }
    }
    options.idleTimeout = std::chrono::milliseconds(std::llround(idleSeconds * 1000));
    options.frameTimeout = std::chrono::milliseconds(std::llround(frameSeconds * 1000));
    options.session.maxDeliveriesPerSecond = maxDeliveries;
    options.outputBudget = static_cast<std::size_t>(outputBudgetMiB * 1024 * 1024);
    options.keepAlive.idle = std::chrono::seconds(keepAliveIdle);
    options.keepAlive.interval = std::chrono::seconds(keepAliveInterval);

    servers::raiseDescriptorLimit();
    boost::asio::io_context io(1);
    hubserver::HubServer server(io, options);
    if (boost::system::error_code error = server.start()) {
        servers::Log::error("cannot listen on " + options.bind + ":" + std::to_string(options.port) + ": " +
            error.message());
        return 1;
    }
    std::unique_ptr<servers::MetricsEndpoint> metrics;
    if (metricsPort != 0) {
        auto opened = servers::MetricsEndpoint::open(metricsPort);
        if (!opened) {
            servers::Log::error(opened.error());
            return 1;
        }
        metrics = std::move(*opened);
        servers::Log::info("metrics on 127.0.0.1:" + std::to_string(metrics->port()));
    }
    servers::ShutdownSignal shutdown([&](int) { boost::asio::post(io, [&] { server.stop(); }); });
    io.run();
    servers::Log::info("stopped");
    return 0;
}
