#pragma once
// A picture: the element's rectangle filled with a colour or a picture asset, optionally with round corners.

#include <string>

#include "platform/Component.h"
#include "platform/Graphic.h"

namespace platform {

class Picture : public Copyable<Picture, Graphic> {
public:
    Picture() = default;
    explicit Picture(Color color, std::string image = {}, float cornerRadius = 0)
        : image_(std::move(image)),
          cornerRadius_(cornerRadius)
    {
        setColor(color);
    }

    // The picture asset's name (assets/pictures/<name>.png); empty draws a solid colour.
    const std::string& image() const { return image_; }
    void setImage(std::string name) { image_ = std::move(name); }
    // Corner radius in canvas units (0: sharp corners).
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float r) { cornerRadius_ = r; }

    void draw(Painter& painter, const Affine& world, float alpha) const override;

private:
    std::string image_;
    float cornerRadius_ = 0;
};

}  // namespace platform
