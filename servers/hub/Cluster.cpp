// A hub node in a cluster over Redis: relaying, presence heartbeat, shared matchmaking, outage and rejoin.
#include "Cluster.h"

#include "RoomName.h"
#include "common/Log.h"
#include "hub/HubPoruke.h"

#include <charconv>
#include <cstdlib>

namespace tessarion::hubserver {

using servers::Log;

namespace {

// Links one hub to the others through two Redis connections, one for commands and one for
// subscriptions. Once both are open, connected() subscribes and starts the heartbeat; if either
// fails or closes, lost() closes both and retries by timer. Calls from the hub turn into Redis
// commands, and what other nodes publish returns through onMessage(). A searcher is either paired
// at once by a script or left queued, with offered_ recording who may need withdrawing. The state
// has no lock and callbacks capture this, so calls and handlers must not run concurrently and the
// object must outlive them.
constexpr std::string_view channelPrefix = "tess:ch:";
// A channel with this prefix addresses a single node and carries pairing answers. Neither prefix
// begins with the other, so onMessage() can tell the two kinds apart by prefix alone.
constexpr std::string_view nodePrefix = "tess:node:";

// Renews this node's presence hash (it expires unless renewed) and returns the other live nodes' hashes,
// forgetting nodes whose hash expired.
// ARGV: node, expiry ms, number of languages L, L pairs (language, count), then the ids online.
constexpr const char* beatScript = R"lua(
local me, ttl, languages = ARGV[1], tonumber(ARGV[2]), tonumber(ARGV[3])
local key = 'tess:presence:' .. me
redis.call('DEL', key)
local fields = {'alive', '1'}
local function flush()
  if #fields > 0 then redis.call('HSET', key, unpack(fields)) end
  fields = {}
end
for i = 0, languages - 1 do
  fields[#fields + 1] = 'l:' .. ARGV[4 + 2 * i]
  fields[#fields + 1] = ARGV[5 + 2 * i]
  if #fields >= 2000 then flush() end
end
for i = 4 + 2 * languages, #ARGV do
  fields[#fields + 1] = 'i:' .. ARGV[i]
  fields[#fields + 1] = '1'
  if #fields >= 2000 then flush() end
end
flush()
redis.call('PEXPIRE', key, ttl)
redis.call('SADD', 'tess:nodes', me)
local others = {}
for _, node in ipairs(redis.call('SMEMBERS', 'tess:nodes')) do
  if node ~= me then
    local hash = redis.call('HGETALL', 'tess:presence:' .. node)
    if #hash == 0 then
      redis.call('SREM', 'tess:nodes', node)
    else
      others[#others + 1] = node
      others[#others + 1] = hash
    end
  end
end
return others
)lua";

// Withdraws the connection's waiting request, then walks the queue from the longest waiting searcher on:
// the first live one that fits (and whose id differs) is taken out and returned as {node, connection,
// id}; otherwise the newcomer is queued and nil returned. On a matchmaking queue levels and ranges must
// fit; on a friend channel's queue (pair text not empty) the two ids, one after the other in either order,
// must spell the pair, as Matchmaker::fit. Entries of nodes whose presence expired are dropped on the way.
// One script, so two nodes never take the same searcher.
// KEYS: queue, index of waiting requests. ARGV: node, connection, id, level, range, pair text.
constexpr const char* offerScript = R"lua(
local queue, where = KEYS[1], KEYS[2]
local node, client, id, level, range = ARGV[1], ARGV[2], ARGV[3], tonumber(ARGV[4]), tonumber(ARGV[5])
local pair = ARGV[6]
local me = node .. ' ' .. client
local old = redis.call('HGET', where, me)
if old then
  local cut = string.find(old, '\n', 1, true)
  redis.call('LREM', string.sub(old, 1, cut - 1), 1, string.sub(old, cut + 1))
  redis.call('HDEL', where, me)
end
for _, entry in ipairs(redis.call('LRANGE', queue, 0, -1)) do
  local n, c, l, r, i = string.match(entry, '^([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t(.*)$')
  if redis.call('EXISTS', 'tess:presence:' .. n) == 0 then
    redis.call('LREM', queue, 1, entry)
    redis.call('HDEL', where, n .. ' ' .. c)
  else
    local fits
    if pair ~= '' then
      fits = i .. id == pair or id .. i == pair
    else
      local difference = math.abs(tonumber(l) - level)
      fits = difference <= tonumber(r) and difference <= range
    end
    if i ~= id and fits then
      redis.call('LREM', queue, 1, entry)
      redis.call('HDEL', where, n .. ' ' .. c)
      return {n, c, i}
    end
  end
end
local entry = node .. '\t' .. client .. '\t' .. ARGV[4] .. '\t' .. ARGV[5] .. '\t' .. id
redis.call('RPUSH', queue, entry)
redis.call('HSET', where, me, queue .. '\n' .. entry)
return false
)lua";

// KEYS: index of waiting requests. ARGV: node, connection.
constexpr const char* withdrawScript = R"lua(
local me = ARGV[1] .. ' ' .. ARGV[2]
local old = redis.call('HGET', KEYS[1], me)
if old then
  local cut = string.find(old, '\n', 1, true)
  redis.call('LREM', string.sub(old, 1, cut - 1), 1, string.sub(old, cut + 1))
  redis.call('HDEL', KEYS[1], me)
end
return 0
)lua";

// Hash from "node connection" to the queue key, a newline and the exact queue entry. The scripts
// need that text because LREM removes by value, and it lets a withdrawal work without knowing the
// channel.
constexpr std::string_view waitingIndex = "tess:mm:where";

std::string channelKey(std::string_view channel)
{
    return std::string(channelPrefix).append(channel);
}

}  // namespace

Cluster::Cluster(boost::asio::io_context& io, Hub& hub, Options options)
    : io_(io),
      hub_(hub),
      options_(std::move(options)),
      node_(options_.nodeId + "/" + newRoomName().substr(0, 8)),
      heartbeatTimer_(io),
      reconnectTimer_(io)
{
}

// The hub may call in as soon as it has joined; until live() holds, those calls return without
// touching Redis.
void Cluster::start()
{
    hub_.joinCluster(*this, *this);
    connect();
}

// stopped_ is set before anything is closed, so a callback that arrives later neither rejoins nor
// arms another retry.
void Cluster::stop()
{
    stopped_ = true;
    heartbeatTimer_.cancel();
    reconnectTimer_.cancel();
    if (commands_)
        commands_->close();
    if (subscriber_)
        subscriber_->close();
}

// joined_ stays true until lost() has run, so the connections themselves are asked as well.
bool Cluster::live() const
{
    return joined_ && commands_ && commands_->open() && subscriber_ && subscriber_->open();
}

void Cluster::connect()
{
    commands_ = std::make_shared<RedisConnection>(io_, options_.redisHost, options_.redisPort, options_.redisSecurity);
    subscriber_ =
        std::make_shared<RedisConnection>(io_, options_.redisHost, options_.redisPort, options_.redisSecurity);
    auto pending = std::make_shared<int>(2);
    auto failure = std::make_shared<std::string>();
    auto done = [this, pending, failure](std::string_view why) {
        if (!why.empty() && failure->empty())
            *failure = why;
        if (--*pending > 0)
            return;
        if (failure->empty())
            connected();
        else
            lost(*failure);
    };
    auto onClosed = [this](std::string_view why) { lost(why); };
    commands_->connect(std::chrono::seconds(2), done, onClosed);
    subscriber_->connect(std::chrono::seconds(2), done, onClosed,
        [this](const RespValue& message) { onMessage(message); });
}

void Cluster::connected()
{
    if (stopped_)
        return;
    joined_ = true;
    std::string nodeChannel = std::string(nodePrefix) + node_;
    subscriber_->command({"SUBSCRIBE", nodeChannel});
    // Channels opened while the node was alone were not subscribed by channelOpened(), so the
    // hub's full current list is sent on every join.
    for (const std::string& channel : hub_.channelNames())
        subscriber_->command({"SUBSCRIBE", channelKey(channel)});
    Log::info(std::string(outageReported_ ? "redis answers again; node " : "node ") + node_ +
        " joined the cluster at " + options_.redisHost + ":" + std::to_string(options_.redisPort));
    outageReported_ = false;
    // Beats at once instead of waiting an interval: offerScript discards queue entries of nodes
    // that have no presence hash.
    beat();
}

void Cluster::lost(std::string_view why)
{
    if (stopped_)
        return;
    joined_ = false;
    if (!outageReported_) {
        // Once per outage, not at every retry.
        outageReported_ = true;
        Log::warn("redis " + options_.redisHost + ":" + std::to_string(options_.redisPort) + " unreachable (" +
            std::string(why) + "); serving this node's players alone until it answers");
        hub_.presence().setRemote({});
        heartbeatTimer_.cancel();
    }
    // Either connection going means both go: the node rejoins with a fresh pair.
    if (commands_)
        commands_->close();
    if (subscriber_)
        subscriber_->close();
    reconnectTimer_.expires_after(options_.reconnectDelay);
    reconnectTimer_.async_wait([this](const boost::system::error_code& error) {
        if (!error && !stopped_ && !joined_)
            connect();
    });
}

// Handles pushes of the form "message", channel, data; other replies, such as subscribe
// confirmations, are ignored. Data is split at its first newline, so a payload may contain
// newlines but the head may not. The head is a connection number on a node channel and the sending
// node's name on a relay channel.
void Cluster::onMessage(const RespValue& message)
{
    if (message.type != RespValue::Type::Array || message.items.size() != 3 || message.items[0].text != "message")
        return;
    std::string_view channel = message.items[1].text;
    std::string_view data = message.items[2].text;
    std::size_t cut = data.find('\n');
    if (cut == std::string_view::npos)
        return;
    std::string_view head = data.substr(0, cut), payload = data.substr(cut + 1);
    if (channel.starts_with(nodePrefix)) {
        // A pairing found on another node for one of our connections.
        ClientId client = 0;
        // The whole head must be a number: "17" is accepted, while "17x" stops early and is
        // ignored.
        auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), client);
        if (ec == std::errc{} && end == head.data() + head.size()) {
            // The script has already taken this searcher out of the queue, so a later withdraw()
            // has nothing to remove.
            offered_.erase(client);
            hub_.sendTo(client, payload);
        }
        return;
    }
    // Our own payloads were delivered here when they were relayed.
    if (channel.starts_with(channelPrefix) && head != node_)
        hub_.relayFromCluster(channel.substr(channelPrefix.size()), payload);
}

void Cluster::channelOpened(std::string_view channel)
{
    if (live())
        subscriber_->command({"SUBSCRIBE", channelKey(channel)});
}

// Nothing needs undoing while Redis is away, since it drops the subscriptions of a closed
// connection.
void Cluster::channelClosed(std::string_view channel)
{
    if (live())
        subscriber_->command({"UNSUBSCRIBE", channelKey(channel)});
}

// Puts the node's name before the payload so that onMessage() can recognise and skip the node's
// own messages. During an outage the payload is not kept for later.
void Cluster::relayed(std::string_view channel, std::string_view payload)
{
    if (!live())
        return;
    std::string data;
    data.reserve(node_.size() + 1 + payload.size());
    data.append(node_).append(1, '\n').append(payload);
    commands_->command({"PUBLISH", channelKey(channel), data});
}

void Cluster::scheduleHeartbeat()
{
    heartbeatTimer_.expires_after(options_.heartbeat);
    heartbeatTimer_.async_wait([this](const boost::system::error_code& error) {
        if (!error && live())
            beat();
    });
}

// Builds the argument list beatScript expects. With a 2000 ms heartbeat, one language "en" with 5
// players and one id "a", it is node, 6000, 1, en, 5, a; the script finds the ids from position 4
// + 2 * 1 = 6.
void Cluster::beat()
{
    const Presence& presence = hub_.presence();
    std::vector<std::string> owned = {std::to_string(options_.heartbeat.count() * 3),
        std::to_string(presence.localLanguages().size())};
    for (const auto& [language, count] : presence.localLanguages()) {
        owned.push_back(language);
        owned.push_back(std::to_string(count));
    }
    // args holds views into owned, so owned must be complete by now: another push_back could
    // reallocate it and leave the views dangling.
    std::vector<std::string_view> args = {"EVAL", beatScript, "0", node_};
    for (const std::string& text : owned)
        args.push_back(text);
    for (const auto& [id, connections] : presence.localIds())
        args.push_back(id);
    commands_->command(args, [this](const RespValue* reply, std::string_view failure) {
        if (reply && failure.empty() && reply->type == RespValue::Type::Array) {
            Presence::Remote remote;
            // The reply alternates node name and hash, so the odd positions are the hashes.
            for (std::size_t i = 1; i < reply->items.size(); i += 2) {
                const std::vector<RespValue>& hash = reply->items[i].items;
                for (std::size_t f = 0; f + 1 < hash.size(); f += 2) {
                    std::string_view field = hash[f].text;
                    // The "alive" field matches neither prefix; it is there so that a node without
                    // players still has a hash.
                    if (field.starts_with("l:")) {
                        std::size_t count = std::strtoull(hash[f + 1].text.c_str(), nullptr, 10);
                        remote.byLanguage[std::string(field.substr(2))] += count;
                        // The total is the sum over languages: nodes reporting 3 and 4 for "en"
                        // give 7 for that language and 7 online.
                        remote.online += count;
                    } else if (field.starts_with("i:")) {
                        remote.ids.emplace(field.substr(2));
                    }
                }
            }
            hub_.presence().setRemote(std::move(remote));
        } else if (!failure.empty() && live()) {
            Log::warn("presence heartbeat failed: " + std::string(failure));
        }
        // A failed script does not end the heartbeat. After a lost connection this is skipped, and
        // connected() starts it again.
        if (live())
            scheduleHeartbeat();
    });
}

bool Cluster::offer(std::string_view channel, const Matchmaker::Searcher& searcher)
{
    if (!live())
        return false;
    std::string queue = "tess:mm:" + std::string(channel);
    std::string client = std::to_string(searcher.client);
    std::string level = std::to_string(searcher.level), range = std::to_string(searcher.range);
    std::string_view pair = Matchmaker::friendPair(channel).value_or("");
    offered_.insert(searcher.client);
    commands_->command(
        {"EVAL", offerScript, "2", queue, waitingIndex, node_, client, searcher.id, level, range, pair},
        [this, searcher, channel = std::string(channel)](const RespValue* reply, std::string_view failure) {
            if (!reply || !failure.empty()) {
                if (!failure.empty() && reply)
                    Log::warn("matchmaking script failed: " + std::string(failure));
                return;
            }
            if (reply->type == RespValue::Type::Array && reply->items.size() == 3)
                paired(channel, searcher, *reply);
        });
    return true;
}

void Cluster::paired(std::string_view channel, const Matchmaker::Searcher& newcomer, const RespValue& partner)
{
    const std::string& node = partner.items[0].text;
    const std::string& client = partner.items[1].text;
    const std::string& id = partner.items[2].text;
    // The same answer, room and ticket as on a single node.
    std::string answer = hub_.pairingAnswer(channel, id, newcomer.id);
    offered_.erase(newcomer.client);
    hub_.sendTo(newcomer.client, answer);
    if (node == node_) {
        ClientId local = std::strtoull(client.c_str(), nullptr, 10);
        offered_.erase(local);
        hub_.sendTo(local, answer);
    } else {
        commands_->command({"PUBLISH", std::string(nodePrefix) + node, client + "\n" + answer});
    }
}

// A connection that is not in offered_ has no request to remove, which saves a round trip to
// Redis.
void Cluster::withdraw(ClientId client)
{
    if (offered_.erase(client) == 0 || !live())
        return;
    commands_->command({"EVAL", withdrawScript, "1", waitingIndex, node_, std::to_string(client)});
}

}  // namespace tessarion::hubserver
