// The row runs that offscreen blits rely on: they cover each row exactly, and every run's pixels are of
// its kind, so skipping, copying or filling a run draws what blending every pixel would.
#include "platform/AlphaRuns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace platform {
namespace {

using Kind = AlphaRuns::Kind;

// Runs are built from small hand-made rows and from random pictures, then walked and compared with
// the pixels they came from. Pixels are 32-bit words with alpha in the top byte, so a shift by 24
// decides between see-through, solid and translucent. One shared check does the walking. The fixed
// cases also name the kinds they expect, because a row reported as one Mixed run would pass the
// shared check alone.
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kBlue = 0xff0000ff;
constexpr std::uint32_t kHalf = 0x80ffffff;

// Checks every run of every row against the pixels it claims to describe.
void expectRunsDescribe(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    // The last argument is the row stride in bytes: rows are packed without padding, at four bytes
    // a pixel.
    const AlphaRuns runs(pixels.data(), width, height, width * 4);
    for (int y = 0; y < height; ++y) {
        // Holds the column where the next run has to begin. It starts at 0 and moves to each run's
        // end, so a gap, an overlap or a missing tail shows up as a mismatch.
        int x = 0;
        for (const AlphaRuns::Run& run : runs.row(y)) {
            ASSERT_EQ(run.start, x) << "row " << y << " has a gap or overlap";
            ASSERT_LT(run.start, run.end);
            for (int i = run.start; i < run.end; ++i) {
                const std::uint32_t p = pixels[static_cast<size_t>(y * width + i)];
                switch (run.kind) {
                    case Kind::Transparent: ASSERT_EQ(p >> 24, 0u) << "row " << y << " x " << i; break;
                    case Kind::Opaque: ASSERT_EQ(p >> 24, 255u) << "row " << y << " x " << i; break;
                    case Kind::Uniform:
                        ASSERT_EQ(p, run.value) << "row " << y << " x " << i;
                        // A stretch of one fully see-through value has to be reported as
                        // Transparent, never as Uniform.
                        ASSERT_NE(p >> 24, 0u);
                        break;
                    // Mixed promises nothing about its pixels, so only its bounds are checked.
                    case Kind::Mixed: break;
                }
            }
            x = run.end;
        }
        EXPECT_EQ(x, width) << "row " << y << " is not covered to its end";
    }
}

TEST(AlphaRuns, RowsSplitIntoTheirKinds)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> row;
        std::vector<Kind> kinds;
    };
    std::vector<std::uint32_t> card(40, kRed);
    std::vector<std::uint32_t> edges(10, kClear);
    // Alternating two solid colours keeps this stretch opaque without making it uniform, so Opaque
    // is the only exact answer.
    for (int i = 0; i < 20; ++i) edges.push_back(i % 2 ? kRed : kBlue);
    edges.insert(edges.end(), 10, kClear);
    const Case cases[] = {
        {"all see-through", std::vector<std::uint32_t>(30, kClear), {Kind::Transparent}},
        {"one colour", card, {Kind::Uniform}},
        {"a short see-through gap joins the mixed run", {kRed, kBlue, kClear, kClear, kRed, kBlue, kHalf}, {Kind::Mixed}},
        {"see-through, solid stripes, see-through", edges, {Kind::Transparent, Kind::Opaque, Kind::Transparent}},
        {"a long translucent stretch is one colour", std::vector<std::uint32_t>(12, kHalf), {Kind::Uniform}},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.row.size());
        const AlphaRuns runs(c.row.data(), width, 1, width * 4);
        std::vector<Kind> kinds;
        for (const AlphaRuns::Run& run : runs.row(0)) kinds.push_back(run.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
        expectRunsDescribe(c.row, width, 1);
    }
}

TEST(AlphaRuns, RandomPicturesAreDescribedExactly)
{
    // The fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::uint32_t palette[] = {kClear, kRed, kBlue, kHalf, 0x40102030};
    for (int picture = 0; picture < 50; ++picture) {
        const int width = 1 + static_cast<int>(random() % 70);
        const int height = 1 + static_cast<int>(random() % 6);
        std::vector<std::uint32_t> pixels;
        while (pixels.size() < static_cast<size_t>(width * height)) {
            const std::uint32_t colour = palette[random() % 5];
            pixels.insert(pixels.end(), 1 + random() % 12, colour);  // stretches of every length around the cut-off
        }
        // The last stretch may run past the picture, so the surplus is cut off here.
        pixels.resize(static_cast<size_t>(width * height));
        expectRunsDescribe(pixels, width, height);
    }
}

}  // namespace
}  // namespace platform
