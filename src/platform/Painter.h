#pragma once
// What components draw with: filled and textured rectangles and text, in canvas units under a transform.

#include <cstdint>
#include <string_view>

#include "platform/Color.h"
#include "platform/Geometry.h"

namespace platform {

class RawPicture;

class Painter {
public:
    virtual ~Painter() = default;

    // Screen pixels per canvas unit.
    virtual float canvasScale() const = 0;
    // Fills `rect` (local space, rounded corners of `radius` canvas units) mapped by `world`. `picture` names a
    // picture asset that textures it; empty fills with `color` alone (the picture is tinted by it otherwise).
    virtual void drawRect(const Affine& world, Rect rect, float radius, Color color, std::string_view picture) = 0;
    // Draws the pixels of `raw` stretched over `rect`, tinted by `color`.
    virtual void drawRaw(const Affine& world, Rect rect, const RawPicture& raw, Color color) = 0;
    // Draws one line of text with its top-left corner at `topLeft` (local space), in the font `font` at
    // `pixelSize` screen pixels.
    virtual void drawText(const Affine& world, Vec2 topLeft, std::string_view text, std::string_view font,
        int pixelSize, Color color) = 0;
};

}  // namespace platform
