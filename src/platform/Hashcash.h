#pragma once
// Solves the backend's sign-up challenges ("expiry|random|bits|mac"): finds a nonce with which
// SHA-256(challenge + nonce) starts with the challenge's bits of zeros, a slice of hashing at a time so
// that frames go on while it works.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Hashcash {
public:
    // The challenge text as the backend gave it.
    explicit Hashcash(std::string challenge);
    ~Hashcash();
    Hashcash(const Hashcash&) = delete;
    Hashcash& operator=(const Hashcash&) = delete;

    // False when the text is not a challenge (no bits field, or more bits than can be solved).
    bool valid() const { return bits_ >= 0; }
    // Hashes for about `budget`, or until solved; true once solved (at once for a challenge of no bits).
    bool work(std::chrono::microseconds budget);
    // The solving nonce in lower-case hex, once work() answered true.
    const std::string& nonce() const { return nonce_; }

private:
    struct Context;

    std::string challenge_;
    int bits_ = -1;
    std::uint64_t next_ = 0;
    std::string nonce_;
    bool solved_ = false;
    std::unique_ptr<Context> context_;  // SHA-256 with the challenge already taken in
};

}  // namespace platform
