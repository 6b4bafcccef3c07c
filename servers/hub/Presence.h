// Who is online: the connections subscribed to the presence channel, counted per language, each player id
// once. What "BI" and "PR" answer is read from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tessarion::hubserver {

class Presence {
public:
    // The players of the other nodes of a cluster, as last heard from them.
    struct Remote {
        std::size_t online = 0;
        std::unordered_map<std::string, std::size_t> byLanguage;
        std::unordered_set<std::string> ids;
    };

    // A presence subscription of player `id` in `language` began or ended. leave() must match a join().
    void join(std::string_view id, std::string_view language);
    void leave(std::string_view id, std::string_view language);

    // Replaces what is known of the other nodes (empty when alone or cut off from them).
    void setRemote(Remote remote);

    // Presence connections in all languages, or in one, on every node.
    std::size_t online() const { return online_ + remote_.online; }
    std::size_t online(std::string_view language) const;
    // Each player id online on any node once (a player may hold several connections), in no particular
    // order.
    template <class Visit>
    void forEachId(Visit&& visit) const
    {
        for (const auto& [id, connections] : ids_)
            visit(std::string_view(id));
        for (const std::string& id : remote_.ids)
            if (!ids_.contains(id))
                visit(std::string_view(id));
    }
    // Whether another node told that `id` is online there.
    bool heldRemotely(std::string_view id) const { return remote_.ids.contains(std::string(id)); }
    // This node's own share, which it tells the others.
    const std::unordered_map<std::string, std::size_t>& localLanguages() const { return byLanguage_; }
    const std::unordered_map<std::string, std::size_t>& localIds() const { return ids_; }
    // Changes whenever the set of ids does, so that an answer built from it can be reused until then.
    std::uint64_t revision() const { return revision_; }

private:
    std::size_t online_ = 0;
    std::unordered_map<std::string, std::size_t> byLanguage_;
    std::unordered_map<std::string, std::size_t> ids_;  // id -> its presence connections
    std::uint64_t revision_ = 0;
    Remote remote_;
};

}  // namespace tessarion::hubserver
