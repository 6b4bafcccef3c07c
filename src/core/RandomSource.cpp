// The process-wide random source: draws from the platform's shared generator.
#include "core/RandomSource.h"

#include "platform/Random.h"

namespace {

class ZajednickiRandom final : public RandomSource {
public:
    int range(int min, int max) override { return platform::Random::shared().range(min, max + 1); }
    float real() override { return platform::Random::shared().value(); }
};

}  // namespace

RandomSource& RandomSource::shared()
{
    static ZajednickiRandom random;
    return random;
}
