// The counts of the login and sign-up limits in the process's memory.
#include "LimitStore.h"

namespace tessarion::backend {

// Keeps the entries in one map under one mutex; read() hands out a copy, so changes are made only
// through update().
LimitEntry MemoryLimitStore::read(std::string_view key)
{
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(std::string(key));
    return found == entries_.end() ? LimitEntry{} : found->second;
}

void MemoryLimitStore::update(std::string_view key, std::int64_t nowMs, const std::function<void(LimitEntry&)>& change)
{
    const std::lock_guard lock(mutex_);
    // The full scan is skipped while the map holds 100000 entries or fewer.
    if (entries_.size() > pruneAbove) {
        std::erase_if(entries_, [&](const auto& item) { return item.second.expiresMs <= nowMs; });
    }
    // change runs with the mutex held, so it must not call back into this store, or it would
    // deadlock.
    change(entries_[std::string(key)]);
}

void MemoryLimitStore::erase(std::string_view key)
{
    const std::lock_guard lock(mutex_);
    entries_.erase(std::string(key));
}

}  // namespace tessarion::backend
