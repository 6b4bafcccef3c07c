// Smooth resizing: the whole picture as SDL's own bilinear stretch makes it, any window of it exactly as
// that part of the whole, and windows that do not fit refused.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/SmoothResize.h"

namespace platform {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface make(int w, int h)
{
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface};
}

std::uint32_t& at(SDL_Surface& s, int x, int y)
{
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// Every channel varies across and down (and a little at random), alpha too, so a wrong weight or a
// neighbour taken from the wrong row or column shows.
Surface picture(int w, int h)
{
    Surface s = make(w, h);
    std::srand(static_cast<unsigned>(w * 131 + h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = 255 - (x * 97 / w), r = x * 255 / w, g = y * 255 / h, b = static_cast<std::uint32_t>(std::rand() % 64) + (x + y) % 128;
            at(*s, x, y) = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return s;
}

int channelDifference(std::uint32_t p, std::uint32_t q)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
    return most;
}

struct Sizes {
    int sourceW, sourceH, fullW, fullH;
};
const Sizes kSizes[] = {{360, 640, 3600, 3600}, {360, 640, 1080, 1920}, {64, 48, 17, 130}, {50, 50, 50, 50}, {7, 5, 300, 2}};

TEST(SmoothResizeTest, TheWholePictureIsSdlsBilinearStretchWithinRounding)
{
    for (const Sizes& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.fullW) + "x" + std::to_string(s.fullH));
        Surface source = picture(s.sourceW, s.sourceH);
        Surface ours = make(s.fullW, s.fullH), theirs = make(s.fullW, s.fullH);
        ASSERT_TRUE(smoothResize(*source, s.fullW, s.fullH, {0, 0, s.fullW, s.fullH}, *ours));
        ASSERT_EQ(SDL_SoftStretchLinear(source.get(), nullptr, theirs.get(), nullptr), 0);
        int most = 0;
        for (int y = 0; y < s.fullH; ++y)
            for (int x = 0; x < s.fullW; ++x) most = std::max(most, channelDifference(at(*ours, x, y), at(*theirs, x, y)));
        EXPECT_LE(most, 3);
    }
}

TEST(SmoothResizeTest, AWindowHoldsExactlyThatPartOfTheWholePicture)
{
    for (const Sizes& s : kSizes) {
        Surface source = picture(s.sourceW, s.sourceH);
        Surface whole = make(s.fullW, s.fullH);
        ASSERT_TRUE(smoothResize(*source, s.fullW, s.fullH, {0, 0, s.fullW, s.fullH}, *whole));
        const SDL_Rect windows[] = {{0, 0, 1, 1}, {s.fullW - 1, s.fullH - 1, 1, 1}, {s.fullW / 3, s.fullH / 4, s.fullW / 2, s.fullH / 2},
            {0, s.fullH / 2, s.fullW, s.fullH - s.fullH / 2}, {s.fullW / 2, 0, s.fullW - s.fullW / 2, 1}};
        for (const SDL_Rect& w : windows) {
            if (w.w <= 0 || w.h <= 0) continue;
            SCOPED_TRACE(std::to_string(s.fullW) + "x" + std::to_string(s.fullH) + " window " + std::to_string(w.x) + "," +
                std::to_string(w.y) + " " + std::to_string(w.w) + "x" + std::to_string(w.h));
            Surface part = make(w.w, w.h);
            ASSERT_TRUE(smoothResize(*source, s.fullW, s.fullH, w, *part));
            int wrong = 0;
            for (int y = 0; y < w.h; ++y)
                for (int x = 0; x < w.w; ++x) wrong += at(*part, x, y) != at(*whole, w.x + x, w.y + y);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(SmoothResizeTest, AWindowOutsideTheFullSizeOrEmptyIsRefused)
{
    Surface source = picture(20, 10);
    Surface into = make(40, 40);
    const SDL_Rect bad[] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {31, 0, 10, 10}, {0, 31, 10, 10}, {0, 0, 0, 5}, {0, 0, 5, 0}};
    for (const SDL_Rect& w : bad) EXPECT_FALSE(smoothResize(*source, 40, 40, w, *into)) << w.x << "," << w.y << " " << w.w << "x" << w.h;
    EXPECT_FALSE(smoothResize(*source, 0, 40, {0, 0, 1, 1}, *into));
    EXPECT_FALSE(smoothResize(*source, 80, 80, {0, 0, 50, 50}, *into)) << "larger than the surface written";
}

}  // namespace
}  // namespace platform
