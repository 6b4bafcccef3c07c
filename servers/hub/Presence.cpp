// Presence counts of the hub.
#include "Presence.h"

namespace tessarion::hubserver {

namespace {

// Adds `delta` to the count under `key`; a count that reaches zero goes with its key. True when the key
// appeared or went.
bool adjust(std::unordered_map<std::string, std::size_t>& counts, std::string_view key, int delta)
{
    auto found = counts.find(std::string(key));
    if (delta > 0) {
        if (found != counts.end()) {
            ++found->second;
            return false;
        }
        counts.emplace(std::string(key), 1);
        return true;
    }
    if (found == counts.end())
        return false;
    if (--found->second > 0)
        return false;
    counts.erase(found);
    return true;
}

}  // namespace

void Presence::join(std::string_view id, std::string_view language)
{
    ++online_;
    adjust(byLanguage_, language, +1);
    if (adjust(ids_, id, +1))
        ++revision_;
}

void Presence::leave(std::string_view id, std::string_view language)
{
    if (online_ > 0)
        --online_;
    adjust(byLanguage_, language, -1);
    if (adjust(ids_, id, -1))
        ++revision_;
}

void Presence::setRemote(Remote remote)
{
    if (remote.ids != remote_.ids)
        ++revision_;
    remote_ = std::move(remote);
}

std::size_t Presence::online(std::string_view language) const
{
    std::string key(language);
    auto local = byLanguage_.find(key);
    auto remote = remote_.byLanguage.find(key);
    return (local == byLanguage_.end() ? 0 : local->second) +
        (remote == remote_.byLanguage.end() ? 0 : remote->second);
}

}  // namespace tessarion::hubserver
