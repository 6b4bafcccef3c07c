// Solves sign-up challenges for tests.
#include "Hashcash.h"

#include "backend/SignUpGate.h"

#include <cstdio>
#include <cstdlib>

namespace tessarion::backend::test {

namespace {

// The first nonce from 0 up whose hash does (or does not) have the bits.
std::string firstNonce(const std::string& challenge, bool solving)
{
    const int bits = challengeBits(challenge);
    for (unsigned long long n = 0;; ++n) {
        char nonce[17];
        std::snprintf(nonce, sizeof nonce, "%llx", n);
        if ((SignUpGate::zeroBitsOfHash(challenge + nonce) >= bits) == solving) return nonce;
    }
}

}  // namespace

int challengeBits(const std::string& challenge)
{
    const std::size_t first = challenge.find('|');
    const std::size_t second = first == std::string::npos ? first : challenge.find('|', first + 1);
    if (second == std::string::npos) return -1;
    return std::atoi(challenge.c_str() + second + 1);
}

std::string solveChallenge(const std::string& challenge) { return firstNonce(challenge, true); }

std::string missChallenge(const std::string& challenge) { return firstNonce(challenge, false); }

}  // namespace tessarion::backend::test
