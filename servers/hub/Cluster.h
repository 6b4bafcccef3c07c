// Makes a hub one node of a cluster joined through Redis. Payloads relayed on a channel are published to
// the channel's Redis channel, which every node with subscribers there listens to; presence is a hash per
// node that expires unless the node renews it (the heartbeat); matchmaking queues live in Redis and are
// changed only by scripts, so no searcher is paired twice. When Redis is unreachable the node goes on
// alone (local delivery and counts) and rejoins once Redis answers again.
#pragma once

#include "Hub.h"
#include "RedisConnection.h"

#include "common/Asio.h"

#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>

namespace tessarion::hubserver {

class Cluster : public ClusterPort, public SharedPairing {
public:
    struct Options {
        std::string redisHost = "127.0.0.1";
        unsigned short redisPort = 6379;
        // Password and TLS of the link to Redis.
        RedisSecurity redisSecurity;
        std::string nodeId = "hub";
        // How often the node renews its presence and reads the others'; a node that stops renewing drops
        // out of the counts after three of these.
        std::chrono::milliseconds heartbeat{2000};
        std::chrono::milliseconds reconnectDelay{1000};
    };

    Cluster(boost::asio::io_context& io, Hub& hub, Options options);

    // Joins the hub to the cluster and starts connecting; the hub serves alone until Redis answers.
    void start();
    void stop();

    // ClusterPort
    void channelOpened(std::string_view channel) override;
    void channelClosed(std::string_view channel) override;
    void relayed(std::string_view channel, std::string_view payload) override;
    // SharedPairing
    bool offer(std::string_view channel, const Matchmaker::Searcher& searcher) override;
    void withdraw(ClientId client) override;

private:
    void connect();
    void connected();
    void lost(std::string_view why);
    void onMessage(const RespValue& message);
    void scheduleHeartbeat();
    void beat();
    void paired(std::string_view channel, const Matchmaker::Searcher& newcomer, const RespValue& partner);
    bool live() const;

    boost::asio::io_context& io_;
    Hub& hub_;
    Options options_;
    // This run of the node: the id plus a random part, so that a restarted node never takes over what its
    // previous run left in Redis (queue entries name connections of that run).
    std::string node_;
    std::shared_ptr<RedisConnection> commands_;
    std::shared_ptr<RedisConnection> subscriber_;
    boost::asio::steady_timer heartbeatTimer_;
    boost::asio::steady_timer reconnectTimer_;
    bool joined_ = false;  // both connections open
    bool outageReported_ = false;
    bool stopped_ = false;
    std::unordered_set<ClientId> offered_;  // connections with a request that may wait in a shared queue
};

}  // namespace tessarion::hubserver
