// Run-time pixels drawn over the element.
#include "platform/RawPicture.h"

#include <atomic>

#include "platform/Element.h"
#include "platform/Painter.h"
#include "base/Verify.h"

namespace platform {
namespace {

// The counter is atomic, so pictures made on different threads still get different ids. It starts
// at 1, so the first id is not 0.
std::uint64_t nextRawId()
{
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}

}  // namespace

RawPicture::RawPicture() : id_(nextRawId()) {}

// The copy keeps the pixels and version but takes its own id: both pictures can later reach the
// same version with different pixels.
RawPicture::RawPicture(const RawPicture& other)
    : Copyable(other),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      version_(other.version_),
      id_(nextRawId()) {}

void RawPicture::setPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    // Widening before multiplying keeps the product out of int. A 2 x 3 picture needs 24 bytes.
    VERIFY(width >= 0 && height >= 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4, "setPixels needs width * height * 4 bytes");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

void RawPicture::draw(Painter& painter, const Affine& world, float alpha) const
{
    const Color c = color();
    painter.drawRaw(world, element().localRect(), *this, c.withAlpha(c.a * alpha));
}

}  // namespace platform
