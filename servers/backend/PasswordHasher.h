// Password digests at rest: the client's digest S is stored only as an argon2id string.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

namespace tessarion::backend {

struct HashCost {
    unsigned long long operations = 2;    // argon2id passes
    std::size_t memoryBytes = 19u << 20;  // argon2id memory per hash
};

class PasswordHasher {
public:
    // Fails (assert) when the cost is below libsodium's minimum; the flags check the range first.
    explicit PasswordHasher(HashCost cost);

    // The encoded argon2id string (with its own random salt and the cost), or nothing when libsodium
    // could not allocate the memory.
    std::optional<std::string> hash(std::string_view secret) const;

    // True when secret matches the encoded string. Takes as long as one hash at the stored cost.
    bool verify(std::string_view encoded, std::string_view secret) const;

    // True when encoded was made with another cost or algorithm, so it should be hashed again.
    bool needsRehash(std::string_view encoded) const;

    // How many hashes run at once (one per core, at least 2; each holds its memory cost while it runs);
    // more callers wait for a turn. A burst of logins after a restart is over soonest with every core.
    static int concurrentHashes();

private:
    // Each hash holds cost_.memoryBytes while it runs; this bounds how many run at once
    // (concurrentHashes()), so a burst of logins waits instead of exhausting the memory.
    class Slot;
    HashCost cost_;
    std::unique_ptr<std::counting_semaphore<>> slots_;
};

}  // namespace tessarion::backend
