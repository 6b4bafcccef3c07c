// Comparing a frame's drawing with the last one's.
#include "platform/DrawList.h"

#include <bit>

namespace platform {
namespace {

bool same(const DrawCommand& a, const DrawCommand& b)
{
    auto rects = [](const SDL_Rect& p, const SDL_Rect& q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; };
    auto colors = [](const SDL_Color& p, const SDL_Color& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    auto affines = [](const Affine& p, const Affine& q) {
        return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
    };
    return a.op == b.op && a.blend == b.blend && rects(a.box, b.box) && a.radius == b.radius && colors(a.color, b.color) &&
        a.texture == b.texture && a.stamp == b.stamp && affines(a.world, b.world) && a.rect.min == b.rect.min &&
        a.rect.size == b.rect.size && a.rectRadius == b.rectRadius && a.tint == b.tint && a.shift.x == b.shift.x &&
        a.shift.y == b.shift.y;
}

// FNV-1a over the fields same() compares; equal commands hash alike.
std::uint64_t hashOf(const DrawCommand& c)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    auto f = [&mix](float v) { mix(std::bit_cast<std::uint32_t>(v)); };
    mix(static_cast<std::uint64_t>(c.op) | (std::uint64_t{c.blend} << 8));
    mix(static_cast<std::uint32_t>(c.box.x) | (std::uint64_t{static_cast<std::uint32_t>(c.box.y)} << 32));
    mix(static_cast<std::uint32_t>(c.box.w) | (std::uint64_t{static_cast<std::uint32_t>(c.box.h)} << 32));
    mix(static_cast<std::uint64_t>(c.radius) ^
        (std::uint64_t{c.color.r} << 32 | std::uint64_t{c.color.g} << 40 | std::uint64_t{c.color.b} << 48 |
            std::uint64_t{c.color.a} << 56));
    mix(reinterpret_cast<std::uintptr_t>(c.texture));
    mix(c.stamp);
    if (c.op != DrawCommand::Op::Geometry) return h;
    for (float v : {c.world.a, c.world.b, c.world.c, c.world.d, c.world.tx, c.world.ty, c.rect.min.x, c.rect.min.y,
             c.rect.size.x, c.rect.size.y, c.rectRadius, c.tint.r, c.tint.g, c.tint.b, c.tint.a, c.shift.x, c.shift.y})
        f(v);
    return h;
}

}  // namespace

bool DrawCommand::covers(const DamageRegion::Box& area) const
{
    if (blend || (op != Op::Fill && op != Op::Copy)) return false;
    return DamageRegion::Box{box.x, box.y, box.w, box.h}.contains(area);
}

void DrawList::begin()
{
    previous_.swap(current_);
    previousHashes_.swap(currentHashes_);
    current_.clear();
    currentHashes_.clear();
    if (forgotten_) {
        previous_.clear();
        previousHashes_.clear();
        forgotten_ = false;
    }
}

void DrawList::add(const DrawCommand& command)
{
    current_.push_back(command);
    currentHashes_.push_back(hashOf(command));
}

void DrawList::addChanges(DamageRegion& damage)
{
    // A command of this frame matches an unmatched one of the last frame drawn the same way, later in the
    // draw order than the last match: the matches keep their order, so wherever only matched commands
    // draw, the pixels are the last frame's. Everything else is repainted.
    const int count = static_cast<int>(previous_.size());
    firstOfHash_.clear();
    nextOfHash_.assign(previous_.size(), -1);
    matched_.assign(previous_.size(), false);
    for (int i = count - 1; i >= 0; --i) {
        auto [it, fresh] = firstOfHash_.try_emplace(previousHashes_[static_cast<size_t>(i)], i);
        if (!fresh) {
            nextOfHash_[static_cast<size_t>(i)] = it->second;
            it->second = i;
        }
    }
    int last = -1;
    for (size_t k = 0; k < current_.size(); ++k) {
        const DrawCommand& now = current_[k];
        auto it = firstOfHash_.find(currentHashes_[k]);
        int j = it == firstOfHash_.end() ? -1 : it->second;
        // Earlier ones can never match again: every later match must come after `last`.
        while (j >= 0 && j <= last) j = nextOfHash_[static_cast<size_t>(j)];
        if (it != firstOfHash_.end()) it->second = j;
        if (j >= 0 && same(previous_[static_cast<size_t>(j)], now)) {
            matched_[static_cast<size_t>(j)] = true;
            last = j;
            it->second = nextOfHash_[static_cast<size_t>(j)];
            continue;
        }
        damage.add(now.bounds);
    }
    for (int i = 0; i < count; ++i)
        if (!matched_[static_cast<size_t>(i)]) damage.add(previous_[static_cast<size_t>(i)].bounds);
}

}  // namespace platform
