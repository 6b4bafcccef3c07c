// Who is online: the connections subscribed to the presence channel, counted per language, each player id
// once. What "BI" and "PR" answer is read from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::hubserver {

class Presence {
public:
    // A presence subscription of player `id` in `language` began or ended. leave() must match a join().
    void join(std::string_view id, std::string_view language);
    void leave(std::string_view id, std::string_view language);

    // Presence connections in all languages, or in one.
    std::size_t online() const { return online_; }
    std::size_t online(std::string_view language) const;
    // Each player id online once (a player may hold several connections), in no particular order.
    template <class Visit>
    void forEachId(Visit&& visit) const
    {
        for (const auto& [id, connections] : ids_)
            visit(std::string_view(id));
    }
    // Changes whenever the set of ids does, so that an answer built from it can be reused until then.
    std::uint64_t revision() const { return revision_; }

private:
    std::size_t online_ = 0;
    std::unordered_map<std::string, std::size_t> byLanguage_;
    std::unordered_map<std::string, std::size_t> ids_;  // id -> its presence connections
    std::uint64_t revision_ = 0;
};

}  // namespace tessarion::hubserver
