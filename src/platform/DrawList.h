#pragma once
// A frame's drawing calls, each resolved to exactly what it puts on the screen, and the screen rectangles
// that differ from the frame before: whatever changes how or where something is drawn (moved, resized,
// shown, hidden, recoloured, faded, another picture or text, another draw order) changes its command, and
// a command that is new, gone or out of order with the others marks its pixels. Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/DamageRegion.h"
#include "platform/Geometry.h"

namespace platform {

struct DrawCommand {
    enum class Op : std::uint8_t {
        Fill,      // `box` in `color`
        Rounded,   // `box` in `color` with corners of `radius` pixels cut from the disc `texture`
        Copy,      // `texture` stretched over `box`, tinted by `color`
        Geometry,  // `rect` mapped by `world`, as triangles: rotated or mirrored shapes, rounded pictures
    };
    Op op = Op::Fill;
    bool blend = true;  // Fill, Copy: over what is below; otherwise replacing it
    SDL_Rect box{};
    int radius = 0;
    SDL_Color color{};
    SDL_Texture* texture = nullptr;
    // What the texture shows when its address alone does not tell (a raw picture's version).
    std::uint64_t stamp = 0;
    // Geometry: the shape in canvas units, its corner radius, colour and a shift in screen pixels.
    Affine world;
    Rect rect;
    float rectRadius = 0;
    Color tint;
    SDL_FPoint shift{};

    // Every screen pixel the command may change.
    DamageRegion::Box bounds;

    // Whether it draws every pixel of `area` without letting anything below show through.
    bool covers(const DamageRegion::Box& area) const;
};

class DrawList {
public:
    // Starts a frame: the last frame's commands become the ones to compare with.
    void begin();
    void add(const DrawCommand& command);
    const std::vector<DrawCommand>& commands() const { return current_; }
    // Adds to `damage` the bounds of every command of this frame or the last that the other frame does not
    // draw the same way at the same place in the draw order.
    void addChanges(DamageRegion& damage);
    // The next frame compares with nothing: all of it counts as changed.
    void forget() { forgotten_ = true; }

private:
    std::vector<DrawCommand> current_;
    std::vector<DrawCommand> previous_;
    std::vector<std::uint64_t> currentHashes_;
    std::vector<std::uint64_t> previousHashes_;
    // addChanges' scratch: the last frame's commands of each hash, chained in draw order.
    std::unordered_map<std::uint64_t, int> firstOfHash_;
    std::vector<int> nextOfHash_;
    std::vector<bool> matched_;
    bool forgotten_ = true;
};

}  // namespace platform
