// Password digests at rest: the client's digest S is stored only as an argon2id string (libsodium).
#include "PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <thread>

namespace tessarion::backend {

class PasswordHasher::Slot {
public:
    explicit Slot(std::counting_semaphore<>& slots) : slots_(slots) { slots_.acquire(); }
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
    assert(cost.operations >= crypto_pwhash_OPSLIMIT_MIN && cost.memoryBytes >= crypto_pwhash_MEMLIMIT_MIN && "argon2id cost below libsodium's minimum");
}

std::optional<std::string> PasswordHasher::hash(std::string_view secret) const
{
    char encoded[crypto_pwhash_STRBYTES];
    const Slot slot(*slots_);
    if (crypto_pwhash_str_alg(encoded, secret.data(), secret.size(), cost_.operations, cost_.memoryBytes,
            crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(encoded);
}

bool PasswordHasher::verify(std::string_view encoded, std::string_view secret) const
{
    // libsodium wants a terminated string; a stored value is always shorter than STRBYTES.
    if (encoded.size() >= crypto_pwhash_STRBYTES) return false;
    const std::string terminated(encoded);
    const Slot slot(*slots_);
    return crypto_pwhash_str_verify(terminated.c_str(), secret.data(), secret.size()) == 0;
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
