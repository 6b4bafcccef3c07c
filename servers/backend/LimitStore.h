// Where the login and sign-up limits keep their counts: in the process's memory, or in a database that
// several backend nodes share, so that a lock set through one node holds on all of them.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::backend {

// One counted key. Times are Unix milliseconds, so that nodes on different machines agree on them.
struct LimitEntry {
    int count = 0;
    std::int64_t lastMs = 0;         // when the count last grew (or its window began)
    std::int64_t lockedUntilMs = 0;  // refused before this
    std::int64_t expiresMs = 0;      // after this the entry means nothing and may be dropped
};

class LimitStore {
public:
    virtual ~LimitStore() = default;

    // The entry of key; a fresh one when there is none (or the store failed, which it logs).
    virtual LimitEntry read(std::string_view key) = 0;
    // Reads the entry of key (fresh when missing), lets change alter it and stores the result, as one
    // step: concurrent updates of one key never lose each other's change. nowMs lets the store drop
    // expired entries on the way.
    virtual void update(std::string_view key, std::int64_t nowMs, const std::function<void(LimitEntry&)>& change) = 0;
    virtual void erase(std::string_view key) = 0;
};

// The counts of one process. Memory stays bounded under a flood of new keys: past a size, expired
// entries are dropped.
class MemoryLimitStore final : public LimitStore {
public:
    LimitEntry read(std::string_view key) override;
    void update(std::string_view key, std::int64_t nowMs, const std::function<void(LimitEntry&)>& change) override;
    void erase(std::string_view key) override;

private:
    static constexpr std::size_t pruneAbove = 100000;

    std::mutex mutex_;
    std::unordered_map<std::string, LimitEntry> entries_;
};

}  // namespace tessarion::backend
