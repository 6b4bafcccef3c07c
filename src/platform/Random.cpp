// The shared uniform random generator.
#include "platform/Random.h"

namespace platform {

Random::Random()
{
    std::random_device device;
    engine_.seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

Random& Random::shared()
{
    static Random random;
    return random;
}

int Random::range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::rangeFloat(float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution excludes its upper end; draw over [0, 2^24] to include both ends.
    constexpr std::uint32_t kSteps = 1u << 24;
    const std::uint32_t step = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_);
    return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

}  // namespace platform
