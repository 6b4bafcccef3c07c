// Requests to the hub: "OV", "BI" + language, "PR", "MO", and friend pairings.
#include "HubAnswers.h"

#include "base/Verify.h"
#include "hub/HubPoruke.h"

#include <charconv>
#include <vector>

namespace tessarion::hubserver {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isMatchmakingChannel(std::string_view channel)
{
    return startsWith(channel, HubPoruke::kanalKlasicna) || startsWith(channel, HubPoruke::kanalZabavna);
}

// A non-negative decimal without sign; levels and ranges are small.
std::optional<int> parseCount(std::optional<std::string_view> field)
{
    if (!field || field->empty())
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(field->data(), field->data() + field->size(), value);
    if (ec != std::errc{} || end != field->data() + field->size() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

HubAnswers::HubAnswers(Options options, const Presence& presence, Send send)
    : options_(std::move(options)),
      presence_(presence),
      send_(std::move(send))
{
    VERIFY(static_cast<bool>(options_.newRoom), "the hub needs a room generator");
    VERIFY(options_.tickets != nullptr, "the hub needs the servers' tickets");
}

std::optional<PublishResult> HubAnswers::handle(const Asker& asker, std::string_view payload)
{
    std::string_view code = HubPoruke::Kod(payload);
    bool hasFields = payload.size() > code.size();
    if (code == HubPoruke::OV)
        return PublishResult::KeepAlive;
    // "BI" and "PR" with fields are the hub's own answers: only the hub may say them, since every client
    // believes them (the version in "BI" decides whether the game offers an update).
    if (code == HubPoruke::PR)
        return hasFields ? PublishResult::Dropped : playersOnline(asker);
    if (startsWith(code, HubPoruke::BI)) {
        if (code == HubPoruke::BI)
            return PublishResult::Dropped;
        std::string_view language = code.substr(HubPoruke::BI.size());
        send_(asker.client,
            HubPoruke::OdgovorBI(presence_.online(), options_.announcedVersion, presence_.online(language)));
        return PublishResult::Answered;
    }
    // Pairings come from the hub only; a forged one could pull players into a stranger's room.
    if (code == HubPoruke::MPo)
        return PublishResult::Dropped;
    if (code == HubPoruke::MO)
        return matchmaking(asker, payload);
    return std::nullopt;
}

PublishResult HubAnswers::playersOnline(const Asker& asker)
{
    // The answer lists every player online: only a player's own presence connection may ask, and not
    // often, or a few connections could make the hub send its whole presence list in a loop.
    if (asker.channel != HubPoruke::kanalPrisustva)
        return PublishResult::Dropped;
    Clock::time_point now = options_.now();
    auto [last, first] = lastPlayersOnline_.try_emplace(asker.client, now);
    if (!first) {
        if (now - last->second < options_.playersOnlineInterval)
            return PublishResult::Dropped;
        last->second = now;
    }
    if (answerRevision_ != presence_.revision()) {
        std::vector<std::string> ids;
        presence_.forEachId([&](std::string_view id) { ids.emplace_back(id); });
        playersOnlineAnswer_ = HubPoruke::OdgovorPR(ids);
        answerRevision_ = presence_.revision();
    }
    send_(asker.client, playersOnlineAnswer_);
    return PublishResult::Answered;
}

PublishResult HubAnswers::matchmaking(const Asker& asker, std::string_view payload)
{
    std::optional<int> level = parseCount(HubPoruke::Polje(payload, 2));
    std::optional<int> range = parseCount(HubPoruke::Polje(payload, 3));
    if (!isMatchmakingChannel(asker.channel) || HubPoruke::Polje(payload, 1) != asker.id || !level || !range)
        return PublishResult::Dropped;

    offer(asker.channel, Matchmaker::Searcher{asker.client, std::string(asker.id), *level, *range});
    return PublishResult::Matchmaking;
}

void HubAnswers::pairFriends(ClientId client, std::string_view channel, std::string_view id, int level)
{
    offer(channel, Matchmaker::Searcher{client, std::string(id), level, 0});
}

void HubAnswers::offer(std::string_view channel, Matchmaker::Searcher searcher)
{
    // A request waits in one place only: a shared queue, or (while the cluster cannot be reached) this
    // node's own.
    matchmaker_.withdraw(searcher.client);
    if (shared_ && shared_->offer(channel, searcher))
        return;
    std::optional<Matchmaker::Pair> pair = matchmaker_.offer(channel, std::move(searcher));
    if (pair) {
        // Only the two players learn the room; everybody else on the channel could otherwise join it.
        std::string answer = pairingAnswer(channel, pair->first.id, pair->second.id);
        send_(pair->first.client, answer);
        send_(pair->second.client, answer);
    }
}

std::string HubAnswers::pairingAnswer(std::string_view channel, std::string_view waited,
    std::string_view newcomer) const
{
    std::string_view a = waited, b = newcomer;
    std::optional<std::string_view> friends = Matchmaker::friendPair(channel);
    if (friends && *friends != std::string(waited).append(newcomer))
        std::swap(a, b);
    std::string room = options_.newRoom();
    std::int64_t start = options_.unixNow();
    std::string ticket = options_.tickets->signMatch(room, a, b, start);
    std::string_view mac = std::string_view(ticket).substr(ticket.rfind(HubPoruke::razdvajac) + 1);
    return HubPoruke::OdgovorMPo(a, b, room, std::to_string(start), mac);
}

void HubAnswers::leftChannel(ClientId client)
{
    matchmaker_.withdraw(client);
    if (shared_)
        shared_->withdraw(client);
}

void HubAnswers::forget(ClientId client)
{
    leftChannel(client);
    lastPlayersOnline_.erase(client);
}

}  // namespace tessarion::hubserver
