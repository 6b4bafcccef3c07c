// Splitting picture rows into see-through, solid and mixed runs.
#include "platform/AlphaRuns.h"

namespace platform {
namespace {

// Shorter see-through or solid stretches join the mixed run around them: a run costs more to start than a
// few pixels cost to blend.
constexpr int kShortestRun = 8;

// Sorts pixels by their alpha byte and cuts each row into runs in one pass from left to right. At
// each position the constructor tries a one-colour stretch first, then a see-through or solid one,
// and turns what is too short into Mixed. Runs follow each other without gaps, and rowStart_ gains
// one entry per row, which is what row() relies on.
AlphaRuns::Kind kindOf(std::uint32_t pixel)
{
    const std::uint32_t a = pixel >> 24;
    return a == 0 ? AlphaRuns::Kind::Transparent : a == 255 ? AlphaRuns::Kind::Opaque
                                                            : AlphaRuns::Kind::Mixed;
}

}  // namespace

AlphaRuns::AlphaRuns(const std::uint32_t* pixels, int width, int height, int pitch)
{
    rowStart_.reserve(static_cast<size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes, so the step is made on a byte pointer.
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
            static_cast<std::ptrdiff_t>(y) * pitch);
        const size_t first = runs_.size();
        for (int x = 0; x < width;) {
            const std::uint32_t value = row[x];
            Kind kind = kindOf(value);
            int end = x + 1;
            if (kind != Kind::Transparent) {
                while (end < width && row[end] == value) ++end;
                if (end - x >= kShortestRun) {
                    kind = Kind::Uniform;
                } else if (kind == Kind::Mixed) {
                    end = x + 1;
                }
            }
            // A solid stretch runs on across colour changes, so a one-colour stretch starting
            // inside it stays part of it.
            if (kind == Kind::Transparent || kind == Kind::Opaque) {
                while (end < width && kindOf(row[end]) == kind) ++end;
                if (end - x < kShortestRun) kind = Kind::Mixed;
            }
            Run* last = runs_.size() > first ? &runs_.back() : nullptr;
            // Four translucent pixels, five solid ones and twenty clear ones give Mixed [0, 9) and
            // Transparent [9, 29). Uniform neighbours of different colours stay apart, as a run
            // holds one value.
            if (last && last->kind == kind && (kind != Kind::Uniform || last->value == value)) {
                last->end = end;
            } else {
                runs_.push_back({x, end, kind, kind == Kind::Uniform ? value : 0});
            }
            x = end;
        }
        rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
    }
}

}  // namespace platform
