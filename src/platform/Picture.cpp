// Drawing a picture.
#include "platform/Picture.h"

#include "platform/Element.h"
#include "platform/Painter.h"

namespace platform {

void Picture::draw(Painter& painter, const Affine& world, float alpha) const
{
    // Both alphas multiply, so 0.5 under an inherited 0.5 draws at 0.25; the stored colour stays
    // unchanged.
    const Color c = color();
    painter.drawRect(world, element().localRect(), cornerRadius_, c.withAlpha(c.a * alpha), image_);
}

}  // namespace platform
