#pragma once
// A picture whose pixels code supplies at run time (video frames), stretched over the element.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Graphic.h"

namespace platform {

class RawPicture : public Copyable<RawPicture, Graphic> {
public:
    // Replaces the pixels: `width` x `height` RGBA bytes, rows top to bottom.
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Changes on every setPixels, so a drawing backend knows when to upload again.
    std::uint64_t version() const { return version_; }
    // Unique per RawPicture instance, for backend caches.
    std::uint64_t id() const { return id_; }

    RawPicture();
    RawPicture(const RawPicture& other);
    void draw(Painter& painter, const Affine& world, float alpha) const override;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
    std::uint64_t id_;
};

}  // namespace platform
