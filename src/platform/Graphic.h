#pragma once
// Base of the components that draw something on their element: a colour and a draw call.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Geometry.h"

namespace platform {

class Painter;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    // Draws into the element's rectangle; `world` maps local space to canvas, `alpha` is the group alpha.
    virtual void draw(Painter& painter, const Affine& world, float alpha) const = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color color_ = Color::white();
};

}  // namespace platform
