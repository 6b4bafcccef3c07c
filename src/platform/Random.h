#pragma once
// Uniform random numbers for the game; one shared generator that a seed makes repeatable.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // The generator game code draws from; `--seed N` reseeds it at start-up.
    static Random& shared();

    void seed(std::uint64_t seed) { engine_.seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float rangeFloat(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float value() { return rangeFloat(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
