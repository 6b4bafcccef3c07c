// Collecting and merging the rectangles a frame repaints.
#include "platform/DamageRegion.h"

#include <algorithm>

namespace platform {
namespace {

// More boxes than this are merged down to kKeep at once; a frame rarely has more than a handful.
constexpr size_t kMaxBoxes = 32;
constexpr size_t kKeep = 8;
// Two boxes are merged when their union repaints at most this many pixels (and a sixteenth) more than they
// do: a box costs a walk over the frame's commands, far less than repainting many pixels twice.
constexpr long long kCheapWaste = 64 * 64;

long long waste(const DamageRegion::Box& a, const DamageRegion::Box& b)
{
    return a.united(b).area() - a.area() - b.area();
}

}  // namespace

DamageRegion::Box DamageRegion::Box::intersection(const Box& o) const
{
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

DamageRegion::Box DamageRegion::Box::united(const Box& o) const
{
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void DamageRegion::reset(int width, int height)
{
    width_ = width;
    height_ = height;
    whole_ = false;
    boxes_.clear();
}

void DamageRegion::add(Box box)
{
    if (whole_) return;
    box = box.intersection({0, 0, width_, height_});
    if (box.empty()) return;
    if (box == Box{0, 0, width_, height_}) {
        whole_ = true;
        boxes_.assign(1, box);
        return;
    }
    for (const Box& b : boxes_)
        if (b.contains(box)) return;
    std::erase_if(boxes_, [&](const Box& b) { return box.contains(b); });
    boxes_.push_back(box);
    if (boxes_.size() > kMaxBoxes) reduce(kKeep);
}

void DamageRegion::mergeCheap()
{
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes_.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes_.size() && !merged; ++j) {
                const long long allowed = kCheapWaste + (boxes_[i].area() + boxes_[j].area()) / 16;
                if (waste(boxes_[i], boxes_[j]) <= allowed) {
                    boxes_[i] = boxes_[i].united(boxes_[j]);
                    boxes_.erase(boxes_.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
}

void DamageRegion::reduce(size_t limit)
{
    while (boxes_.size() > limit) {
        size_t bi = 0, bj = 1;
        long long best = waste(boxes_[0], boxes_[1]);
        for (size_t i = 0; i < boxes_.size(); ++i)
            for (size_t j = i + 1; j < boxes_.size(); ++j)
                if (const long long w = waste(boxes_[i], boxes_[j]); w < best) best = w, bi = i, bj = j;
        boxes_[bi] = boxes_[bi].united(boxes_[bj]);
        boxes_.erase(boxes_.begin() + static_cast<long>(bj));
    }
}

const std::vector<DamageRegion::Box>& DamageRegion::boxes()
{
    if (whole_ || boxes_.empty()) return boxes_;
    mergeCheap();
    reduce(kKeep);
    // Nearly all of the screen: one pass over it costs no more than several overlapping ones.
    long long total = 0;
    for (const Box& b : boxes_) total += b.area();
    if (total * 10 >= static_cast<long long>(width_) * height_ * 9) {
        whole_ = true;
        boxes_.assign(1, Box{0, 0, width_, height_});
    }
    return boxes_;
}

}  // namespace platform
