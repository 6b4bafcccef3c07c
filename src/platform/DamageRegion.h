#pragma once
// The screen rectangles a frame must repaint: added one by one, kept to a few by merging neighbours whose
// union wastes little, and the whole screen once they cover most of it. Engine-internal.

#include <cstddef>
#include <vector>

namespace platform {

class DamageRegion {
public:
    // Pixels [x, x + w) x [y, y + h), rows top to bottom.
    struct Box {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;

        long long area() const { return static_cast<long long>(w) * h; }
        bool empty() const { return w <= 0 || h <= 0; }
        bool intersects(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
        bool contains(const Box& o) const { return x <= o.x && y <= o.y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
        Box intersection(const Box& o) const;
        Box united(const Box& o) const;
        friend bool operator==(const Box&, const Box&) = default;
    };

    // An empty region of a `width` x `height` screen.
    void reset(int width, int height);
    // Adds a rectangle (clipped to the screen; an empty one adds nothing).
    void add(Box box);
    void addAll() { add({0, 0, width_, height_}); }
    bool empty() const { return boxes_.empty(); }
    // The rectangles to repaint, merged; they may overlap.
    const std::vector<Box>& boxes();

private:
    // Merges until at most `limit` boxes are left, always the pair whose union adds the least area.
    void reduce(std::size_t limit);
    // Merges every pair whose union costs little more than the two apart.
    void mergeCheap();

    int width_ = 0;
    int height_ = 0;
    bool whole_ = false;
    std::vector<Box> boxes_;
};

}  // namespace platform
