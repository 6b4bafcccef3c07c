// Solves sign-up challenges ("expiry|random|bits|mac") as a client does, for tests.
#pragma once

#include <string>

namespace tessarion::backend::test {

// The bits a challenge asks (its third field); -1 when it has none.
int challengeBits(const std::string& challenge);

// The first nonce, counting up from 0 in lower-case hex, with which SHA-256(challenge + nonce) starts
// with the challenge's bits of zeros.
std::string solveChallenge(const std::string& challenge);

// The first nonce from 0 up with which it does not, so an unsolved challenge is refused for that alone.
std::string missChallenge(const std::string& challenge);

}  // namespace tessarion::backend::test
