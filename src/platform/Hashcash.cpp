// Sign-up challenges solved through OpenSSL's SHA-256, the challenge hashed once and its state copied
// for every nonce.
#include "platform/Hashcash.h"

#include "base/Verify.h"
#include "base/ParseNumber.h"

#include <openssl/evp.h>

#include <bit>
#include <charconv>

namespace platform {

namespace {

// The most bits a challenge may ask; beyond this no client finishes in reasonable time.
constexpr int largestBits = 32;
// Nonces hashed between two looks at the clock.
constexpr int hashesPerLook = 256;

int zeroBitsOf(const unsigned char* digest, unsigned size)
{
    int bits = 0;
    for (unsigned i = 0; i < size; ++i) {
        if (digest[i] != 0) return bits + std::countl_zero(digest[i]);
        bits += 8;
    }
    return bits;
}

// The third "|"-separated field as a number, or -1.
int bitsOf(std::string_view challenge)
{
    std::size_t at = 0;
    for (int field = 0; field < 2; ++field) {
        at = challenge.find('|', at);
        if (at == std::string_view::npos) return -1;
        ++at;
    }
    const std::size_t end = challenge.find('|', at);
    if (end == std::string_view::npos) return -1;
    const std::optional<int> bits = base::parseNumber<int>(challenge.substr(at, end - at));
    if (!bits || *bits < 0 || *bits > largestBits) return -1;
    return *bits;
}

}  // namespace

struct Hashcash::Context {
    EVP_MD_CTX* prefix = EVP_MD_CTX_new();
    EVP_MD_CTX* work = EVP_MD_CTX_new();
    ~Context()
    {
        EVP_MD_CTX_free(prefix);
        EVP_MD_CTX_free(work);
    }
};

Hashcash::Hashcash(std::string challenge) : challenge_(std::move(challenge)),
                                            bits_(bitsOf(challenge_)),
                                            context_(std::make_unique<Context>())
{
    VERIFY(context_->prefix && context_->work, "OpenSSL allocates a digest context");
    const bool ready = EVP_DigestInit_ex(context_->prefix, EVP_sha256(), nullptr) == 1 &&
        EVP_DigestUpdate(context_->prefix, challenge_.data(), challenge_.size()) == 1;
    VERIFY(ready, "SHA-256 is part of every OpenSSL build");
}

Hashcash::~Hashcash() = default;

bool Hashcash::work(std::chrono::microseconds budget)
{
    if (solved_ || !valid()) return solved_;
    const auto end = std::chrono::steady_clock::now() + budget;
    char text[17];
    unsigned char digest[EVP_MAX_MD_SIZE];
    do {
        for (int i = 0; i < hashesPerLook; ++i, ++next_) {
            const auto [stop, error] = std::to_chars(text, text + sizeof text, next_, 16);
            const auto length = static_cast<std::size_t>(stop - text);
            unsigned size = 0;
            const bool hashed = EVP_MD_CTX_copy_ex(context_->work, context_->prefix) == 1 &&
                EVP_DigestUpdate(context_->work, text, length) == 1 &&
                EVP_DigestFinal_ex(context_->work, digest, &size) == 1;
            VERIFY(hashed && error == std::errc(), "SHA-256 digests");
            if (zeroBitsOf(digest, size) >= bits_) {
                nonce_.assign(text, length);
                solved_ = true;
                return true;
            }
        }
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace platform
