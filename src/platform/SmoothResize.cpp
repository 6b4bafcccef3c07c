// Bilinear resizing with pixel centres aligned, in 8-bit fixed-point weights, two channels per multiply.
#include "platform/SmoothResize.h"

#include <cstdint>
#include <vector>

namespace platform {
namespace {

// Where resized pixel i (of `to`) takes its colour from in a row or column of `from` pixels: the left
// neighbour and the weight (0..256) of the right one, edges held.
struct Tap {
    int index = 0;
    std::uint32_t weight = 0;
};

Tap tapFor(int i, int from, int to)
{
    // Centre of pixel i in source pixels, minus half a pixel, in 16.16 fixed point.
    const std::int64_t step = (static_cast<std::int64_t>(from) << 16) / to;
    const std::int64_t at = step / 2 - 0x8000 + step * i;
    if (at <= 0) return {0, 0};
    const int index = static_cast<int>(at >> 16);
    if (index >= from - 1) return {from - 1, 0};
    return {index, static_cast<std::uint32_t>((at >> 8) & 0xff)};
}

// a and b mixed, b weighing `w` of 256, each channel rounded.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    if (w == 0) return a;
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb = (((a & 0x00ff00ffu) * v + (b & 0x00ff00ffu) * w + 0x00800080u) >> 8) & 0x00ff00ffu;
    const std::uint32_t ag = (((a >> 8) & 0x00ff00ffu) * v + ((b >> 8) & 0x00ff00ffu) * w + 0x00800080u) & 0xff00ff00u;
    return rb | ag;
}

const std::uint32_t* row(const SDL_Surface& s, int y)
{
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
}

}  // namespace

bool smoothResize(const SDL_Surface& source, int fullWidth, int fullHeight, SDL_Rect window, SDL_Surface& into)
{
    if (source.w <= 0 || source.h <= 0 || fullWidth <= 0 || fullHeight <= 0 || window.w <= 0 || window.h <= 0) return false;
    if (window.x < 0 || window.y < 0 || window.x + window.w > fullWidth || window.y + window.h > fullHeight) return false;
    if (into.w < window.w || into.h < window.h) return false;
    std::vector<Tap> columns(static_cast<std::size_t>(window.w));
    for (int x = 0; x < window.w; ++x) columns[static_cast<std::size_t>(x)] = tapFor(window.x + x, source.w, fullWidth);
    // The two source rows a resized row mixes, each resized across first; an enlarging picture reuses them
    // for several rows running.
    std::vector<std::uint32_t> upper(static_cast<std::size_t>(window.w)), lower(upper.size());
    int upperRow = -1, lowerRow = -1;
    auto across = [&](int y, std::vector<std::uint32_t>& out) {
        const std::uint32_t* in = row(source, y);
        for (std::size_t x = 0; x < out.size(); ++x) {
            const Tap t = columns[x];
            out[x] = mix(in[t.index], in[t.index + (t.weight ? 1 : 0)], t.weight);
        }
    };
    for (int y = 0; y < window.h; ++y) {
        const Tap t = tapFor(window.y + y, source.h, fullHeight);
        const int next = t.index + (t.weight ? 1 : 0);
        if (t.index == lowerRow) {
            upper.swap(lower);
            std::swap(upperRow, lowerRow);
        }
        if (t.index != upperRow) {
            across(t.index, upper);
            upperRow = t.index;
        }
        if (next != lowerRow && next != upperRow) {
            across(next, lower);
            lowerRow = next;
        }
        const std::vector<std::uint32_t>& below = next == upperRow ? upper : lower;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(into.pixels) + y * into.pitch);
        for (std::size_t x = 0; x < upper.size(); ++x) out[x] = mix(upper[x], below[x], t.weight);
    }
    return true;
}

}  // namespace platform
