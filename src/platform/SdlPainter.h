#pragma once
// The Painter over an SDL renderer (window or offscreen, same code): rectangles, blits and triangles, and
// caches of picture, text and raw-picture textures. Offscreen, rectangles and blits go straight into the
// target's pixels, several times faster than SDL's software renderer; only rotated pictures and text still
// go through it. A frame's calls are recorded first; then, into pixels that persist (offscreen, our painter
// in a window), only the rectangles where this frame's drawing differs from the last one's are repainted,
// and nothing at all when nothing changed; SDL's renderer gets every frame drawn whole.
// Engine-internal; game code never sees SDL.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/AlphaRuns.h"
#include "platform/DamageRegion.h"
#include "platform/DrawList.h"
#include "platform/Painter.h"

namespace platform {

class Fonts;
class Resources;

class SdlPainter : public Painter {
public:
    // `target` is the offscreen surface the renderer draws into (RGB888), or nullptr for a window.
    SdlPainter(SDL_Renderer* renderer, SDL_Surface* target, const Resources& resources, Fonts& fonts);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Starts recording a frame with this canvas mapping.
    void beginFrame(int width, int height, float scale, std::int64_t frame);
    // Paints the recorded frame: what changed since the last one (everything on SDL's renderer).
    void finishFrame();
    // Frees textures that went unused for a while (keeping the most recent picture copies up to a size).
    void endFrame();
    // The next frame repaints every pixel, not only what changed.
    void repaintAll() { list_.forget(); }
    // The screen rectangles painted since the last call: what a window must show anew.
    std::vector<SDL_Rect> takePainted() { return std::exchange(painted_, {}); }

    float canvasScale() const override { return scale_; }
    void drawRect(const Affine& world, Rect rect, float radius, Color color, std::string_view picture) override;
    void drawRaw(const Affine& world, Rect rect, const RawPicture& raw, Color color) override;
    void drawText(const Affine& world, Vec2 topLeft, std::string_view text, std::string_view font, int pixelSize,
        Color color) override;

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
        std::uint64_t version = 0;
    };

    // Offscreen, a texture's pixels (ARGB8888) and where they are see-through or solid.
    struct Pixels {
        SDL_Surface* surface = nullptr;
        AlphaRuns runs;
    };

    SDL_FPoint toScreen(Vec2 canvas) const;
    // Records a command of this frame (its bounds are worked out here).
    void submit(DrawCommand command);
    // Draws one command, clipped to clip_.
    void execute(const DrawCommand& command);
    // Repaints `area` of a persistent target from scratch: black, then every command that reaches it, from
    // the topmost one that hides all of it.
    void paintArea(const DamageRegion::Box& area);
    // Every texture is made here from a surface; offscreen, a copy of its pixels is kept for direct blits.
    SDL_Texture* makeTexture(SDL_Surface* surface);
    // A texture whose pixels (ARGB8888) `draw` writes into `into`; offscreen, straight into the ones kept for
    // direct blits, so a resized picture is made without a surface of its own in between. Null when it fails.
    SDL_Texture* makeTexture(int width, int height, const std::function<bool(SDL_Surface& into)>& draw);
    void destroyTexture(SDL_Texture* texture);
    // Copies `src` of a texture (all of it when null) onto `dst` screen pixels, tinted by `mod`.
    void copy(SDL_Texture* texture, const SDL_Rect* src, SDL_Rect dst, SDL_Color mod, SDL_BlendMode blend);
    // Fills screen rectangles with one colour.
    void fillRects(const SDL_Rect* rects, int count, SDL_Color color, SDL_BlendMode blend);
    // The direct (offscreen) forms of copy and fillRects.
    void blitDirect(const Pixels& from, SDL_Rect src, SDL_Rect dst, SDL_Color mod, bool blend);
    void fillDirect(SDL_Rect rect, SDL_Color color, bool blend);
    // Fills the convex outline `outline` (screen points, in order) with one colour.
    void fillConvexDirect(const SDL_Vertex* outline, size_t count, SDL_Color color);
    // A loaded picture: its pixels (for scaled copies) and its texture at its own size.
    struct Source {
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // no transparent pixel
    };
    const Source& picture(std::string_view name);
    // The picture smoothly resized to exactly `width` x `height` pixels (at its own size, itself), made once
    // and kept while drawn, so a frame only copies pixels; only its part `window` (within that size) when
    // that is smaller, for a picture larger than the screen. `opaque` tells whether it has no transparent
    // pixel. A size seen for the first time gives nullptr (draw the source scaled): only a size held for two
    // frames running gets its copy, so a picture whose size is animated does not pile up copies.
    SDL_Texture* scaledPicture(std::string_view name, int width, int height, SDL_Rect window, bool& opaque);
    // Whether a copy of this size is large (see kLargeCopyScreenShare), and freeing those unused since the last
    // frame.
    bool largeCopy(int width, int height) const;
    void freeIdleLargeCopies();
    // A white disc of this pixel radius with smooth edges, cached: the corners of rounded rectangles.
    SDL_Texture* disc(int radius);
    // An unrotated rounded rectangle in screen pixels, its corners cut from `disc`.
    void fillRounded(SDL_Rect rect, int radius, SDL_Color color, SDL_Texture* disc);
    // The screen rectangle of `rect` when `world` neither rotates nor mirrors it.
    bool axisAligned(const Affine& world, Rect rect, SDL_FRect& out) const;
    // Records a textured or plain quad (rounded when radius > 0), moved by `shift` screen pixels; `stamp` tells
    // what the texture shows when its address does not (DrawCommand::stamp).
    void fill(const Affine& world, Rect rect, float radius, Color color, SDL_Texture* texture, SDL_FPoint shift = {0, 0},
        std::uint64_t stamp = 0);
    // The general path: triangles, for rotated or mirrored shapes and rounded pictures.
    void fillGeometry(const Affine& world, Rect rect, float radius, Color color, SDL_Texture* texture, SDL_FPoint shift);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    std::unordered_map<SDL_Texture*, Pixels> pixels_;  // offscreen: each texture's pixels
    const Resources& resources_;
    Fonts& fonts_;
    int width_ = 0;
    int height_ = 0;
    float scale_ = 1;
    std::int64_t frame_ = 0;
    SDL_Rect clip_{};  // what the direct paths may change now
    DrawList list_;
    DamageRegion damage_;
    std::vector<SDL_Rect> painted_;
    std::map<std::string, Source, std::less<>> pictures_;
    std::unordered_map<std::string, Cached> scaled_;
    std::map<std::string, std::int64_t, std::less<>> sightings_;  // picture sizes without a copy: last frame seen
    std::unordered_map<std::string, Cached> texts_;
    std::map<std::uint64_t, Cached> raws_;
    std::map<std::uint64_t, Cached> discs_;
    std::vector<std::pair<std::int64_t, long long>> idle_;  // endFrame's scratch: last use and size of idle textures
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> columns_;     // blitDirect's source column per destination column
    std::vector<Uint32> sampled_;  // blitDirect's source pixels of one destination row
};

}  // namespace platform
