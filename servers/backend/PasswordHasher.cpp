// Password digests at rest: the client's digest S is stored only as an argon2id string.
//
// Hashing and checking use libargon2 rather than libsodium's crypto_pwhash: libsodium maps (and fills
// in) fresh memory for every hash and unmaps it after, and those calls serialise on the process's
// memory map, so a burst of logins ran on about one core however many threads hashed. libargon2 takes
// its memory from malloc, which mostly reuses freed memory. Both write and read the same encoded form,
// so hashes made by either are checked by either.
#include "PasswordHasher.h"

#include "common/Metrics.h"

#include <argon2.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tessarion::backend {

namespace {

// Callers waiting for a turn to hash, for the metrics.
std::atomic<int> waitingForSlot{0};

// As libsodium makes them.
constexpr std::size_t saltBytes = 16;
constexpr std::size_t digestBytes = 32;

}  // namespace

class PasswordHasher::Slot {
public:
    explicit Slot(std::counting_semaphore<>& slots)
        : slots_(slots)
    {
        ++waitingForSlot;
        slots_.acquire();
        --waitingForSlot;
    }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<>& slots_;
};

PasswordHasher::PasswordHasher(HashCost cost)
    : cost_(cost),
      slots_(std::make_unique<std::counting_semaphore<>>(concurrentHashes()))
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    servers::Metrics::gauge("tessarion_backend_hash_queue_length", "Password hashes waiting for a free core.",
        [] { return static_cast<double>(waitingForSlot.load()); });
    assert(cost.operations >= ARGON2_MIN_TIME && cost.memoryBytes / 1024 >= ARGON2_MIN_MEMORY && "argon2id cost below its minimum");
}

std::optional<std::string> PasswordHasher::hash(std::string_view secret) const
{
    unsigned char salt[saltBytes];
    randombytes_buf(salt, sizeof salt);
    const auto passes = static_cast<std::uint32_t>(cost_.operations);
    const auto kib = static_cast<std::uint32_t>(cost_.memoryBytes / 1024);
    std::string encoded(argon2_encodedlen(passes, kib, 1, saltBytes, digestBytes, Argon2_id), '\0');
    const Slot slot(*slots_);
    if (argon2id_hash_encoded(passes, kib, 1, secret.data(), secret.size(), salt, saltBytes, digestBytes,
            encoded.data(), encoded.size()) != ARGON2_OK) {
        return std::nullopt;
    }
    encoded.resize(std::strlen(encoded.c_str()));
    return encoded;
}

bool PasswordHasher::verify(std::string_view encoded, std::string_view secret) const
{
    // A terminated string is wanted; what we store is always shorter than libsodium's limit, so a longer
    // value is not a hash of ours.
    if (encoded.size() >= crypto_pwhash_STRBYTES) return false;
    const std::string terminated(encoded);
    const Slot slot(*slots_);
    return argon2id_verify(terminated.c_str(), secret.data(), secret.size()) == ARGON2_OK;
}

int PasswordHasher::concurrentHashes()
{
    return static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
}

bool PasswordHasher::needsRehash(std::string_view encoded) const
{
    const std::string terminated(encoded);
    return crypto_pwhash_str_needs_rehash(terminated.c_str(), cost_.operations, cost_.memoryBytes) != 0;
}

}  // namespace tessarion::backend
