#pragma once
// Random bytes from the system's entropy source, as hex text: identifiers and secrets that nobody may guess.

#include <cstddef>
#include <string>

namespace platform {

class SecureRandom {
public:
    // `bytes` random bytes as 2 * bytes lower-case hexadecimal digits. A failing entropy source stops the
    // program (a guessable secret would be worse).
    static std::string hex(std::size_t bytes);
};

}  // namespace platform
