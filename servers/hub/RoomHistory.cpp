// Numbered room histories and their release.
#include "RoomHistory.h"

#include <algorithm>

namespace tessarion::hubserver {

int RoomHistory::record(const std::string& room, std::string_view payload)
{
    Room& r = rooms_[room];
    r.payloads.emplace_back(payload);
    if (r.payloads.size() > kept)
        r.payloads.pop_front();
    return ++r.last;
}

std::vector<RoomHistory::Entry> RoomHistory::since(const std::string& room, std::string_view mark, int after) const
{
    std::vector<Entry> entries;
    auto found = rooms_.find(room);
    if (mark.empty() || found == rooms_.end())
        return entries;
    if (mark != mark_)
        after = 0;
    const Room& r = found->second;
    const int first = r.last - static_cast<int>(r.payloads.size()) + 1;
    for (int n = std::max(first, after + 1); n <= r.last; ++n)
        entries.push_back({n, r.payloads[static_cast<std::size_t>(n - first)]});
    return entries;
}

void RoomHistory::emptied(const std::string& room, std::int64_t now)
{
    auto found = rooms_.find(room);
    if (found == rooms_.end())
        return;
    found->second.emptySince = now;
    emptied_.emplace_back(now, room);
}

void RoomHistory::occupied(const std::string& room)
{
    if (auto found = rooms_.find(room); found != rooms_.end())
        found->second.emptySince = -1;
}

void RoomHistory::sweep(std::int64_t now)
{
    while (!emptied_.empty() && emptied_.front().first + keptWhileEmpty <= now) {
        auto found = rooms_.find(emptied_.front().second);
        if (found != rooms_.end() && found->second.emptySince == emptied_.front().first)
            rooms_.erase(found);
        emptied_.pop_front();
    }
}

}  // namespace tessarion::hubserver
