#pragma once
// Where a picture is see-through, solid or in between, row by row: blits skip the see-through stretches,
// copy the solid ones without blending and draw stretches of one colour (a card's body, a disc's inside) as
// fills. Engine-internal.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class AlphaRuns {
public:
    // Uniform: pixels all equal to `value`, which is not see-through; Mixed: anything.
    enum class Kind : std::uint8_t { Transparent,
        Opaque,
        Uniform,
        Mixed };
    // Pixels [start, end) of one row.
    struct Run {
        int start = 0;
        int end = 0;
        Kind kind = Kind::Mixed;
        std::uint32_t value = 0;
    };

    AlphaRuns() = default;
    // `pixels` are ARGB8888 (alpha in the top byte), `pitch` bytes apart row to row.
    AlphaRuns(const std::uint32_t* pixels, int width, int height, int pitch);

    // The runs of row `y`, left to right, covering the whole row.
    std::span<const Run> row(int y) const
    {
        return {runs_.data() + rowStart_[static_cast<size_t>(y)], runs_.data() + rowStart_[static_cast<size_t>(y) + 1]};
    }

private:
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowStart_ = {0};  // index of each row's first run, and one past the last row's
};

}  // namespace platform
