// Drawing: unrotated shapes as rectangles and blits, anything rotated as triangles with SDL_RenderGeometry.
#include "platform/SdlPainter.h"

#include "platform/Threads.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/Fonts.h"
#include "platform/RawPicture.h"
#include "platform/Resources.h"
#include "platform/SmoothResize.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Textures unused this many frames are freed (text changes every frame on counters), but for the most
// recently used picture copies up to this size: the sizes an animation comes back to (a badge that grows
// through the same sizes at every round's end, the points badge after every find) are then found made
// instead of being resized again in the frames where they show. A match's animations come back to about
// 4 MB of them at 1080 x 1920.
constexpr std::int64_t kEvictAfterFrames = 120;
constexpr long long kKeptIdleCopyBytes = 6LL << 20;
// The caches are swept for such textures this often, not every frame: a sweep walks every texture kept.
constexpr std::int64_t kSweepEveryFrames = 20;
// A copy of at least this share of the screen's pixels (a background, a card) belongs to a screen, not to an
// animation: it is freed once a frame has gone by without it, and kept out of the idle allowance, so that
// leaving a screen does not keep its copies beside those of the next one.
constexpr int kLargeCopyScreenShare = 4;
constexpr int kCornerSegments = 6;
// Threads that decode a screen's pictures ahead: a menu's dozen or so decode in a millisecond or two.
constexpr size_t kPrefetchThreads = 4;

SDL_Color toSdl(Color c)
{
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Whether an ARGB8888 surface has no pixel that is in the least see-through.
bool isOpaque(const SDL_Surface& surface)
{
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// Gives the target's pixels their memory now, on a thread of its own: a window's pixels are fresh shared
// memory, and the first frame's writes into every page of it (8 MB at 1080 x 1920) took a page fault each,
// 5 of the first frame's 8 ms of painting. The pages' contents stay as they are.
std::future<void> populatePages(const SDL_Surface& target)
{
    // Only Linux can be asked to do so (the browser has no such call).
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(target.pixels);
    const std::uintptr_t end = begin + static_cast<std::uintptr_t>(target.pitch) * static_cast<std::uintptr_t>(target.h);
    const std::uintptr_t first = (begin + page - 1) / page * page;  // the whole pages inside the pixels
    const std::uintptr_t last = end / page * page;
    if (!target.pixels || last <= first) return {};
    return std::async(std::launch::async, [first, last] {
        // A kernel without MADV_POPULATE_WRITE (before 5.14) refuses it: the pages then fault in as painted.
        // In steps, so that the main thread's own memory map changes wait for one step at most.
        constexpr std::uintptr_t kStep = 256 << 10;
        for (std::uintptr_t at = first; at < last; at += kStep)
            if (madvise(reinterpret_cast<void*>(at), std::min(kStep, last - at), MADV_POPULATE_WRITE) != 0) return;
    });
#else
    (void)target;
    return {};
#endif
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SDL_Surface* target, const Resources& resources, Fonts& fonts)
    : renderer_(renderer),
      target_(target),
      resources_(resources),
      fonts_(fonts),
      decoders_(std::make_unique<Decoders>())
{
    if (target_) {
        clip_ = {0, 0, target_->w, target_->h};
        targetReady_ = populatePages(*target_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter()
{
    dropPrefetched();
    for (auto& [name, p] : pictures_) {
        if (p.surface && !target_) SDL_FreeSurface(p.surface);  // offscreen it is the texture's own
        if (p.texture) destroyTexture(p.texture);
    }
    for (auto* cache : {&texts_, &scaled_})
        for (auto& [key, c] : *cache) destroyTexture(c.texture);
    for (auto* cache : {&raws_, &discs_})
        for (auto& [key, c] : *cache) destroyTexture(c.texture);
}

void SdlPainter::beginFrame(int width, int height, float scale, std::int64_t frame)
{
    if (width != width_ || height != height_) list_.forget();
    width_ = width;
    height_ = height;
    scale_ = scale;
    frame_ = frame;
    list_.begin();
}

void SdlPainter::finishFrame()
{
    if (!target_) {
        // SDL's renderer starts every frame empty.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const DrawCommand& c : list_.commands()) execute(c);
        return;
    }
    if (targetReady_.valid()) targetReady_.get();
    damage_.reset(target_->w, target_->h);
    list_.addChanges(damage_);
    for (const DamageRegion::Box& area : damage_.boxes()) {
        paintArea(area);
        painted_.push_back({area.x, area.y, area.w, area.h});
    }
    clip_ = {0, 0, target_->w, target_->h};
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::paintArea(const DamageRegion::Box& area)
{
    clip_ = {area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer_, &clip_);
    const std::vector<DrawCommand>& commands = list_.commands();
    // What is under a command that hides the whole area never shows: start there (a full-screen background
    // or panel), or from a black area.
    size_t first = commands.size();
    while (first > 0 && !commands[first - 1].covers(area)) --first;
    if (first == 0) {
        fillDirect(clip_, {0, 0, 0, 255}, false);
    } else {
        --first;
    }
    for (size_t i = first; i < commands.size(); ++i)
        if (commands[i].bounds.intersects(area)) execute(commands[i]);
}

void SdlPainter::submit(DrawCommand c)
{
    if (c.op == DrawCommand::Op::Geometry) {
        // The outline's corners on the screen, a pixel wider all round for the rasterizers' rounding.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (Vec2 corner : {c.rect.min, Vec2{c.rect.max().x, c.rect.min.y}, c.rect.max(), Vec2{c.rect.min.x, c.rect.max().y}}) {
            const SDL_FPoint p = toScreen(c.world.apply(corner));
            x0 = std::min(x0, p.x + c.shift.x);
            x1 = std::max(x1, p.x + c.shift.x);
            y0 = std::min(y0, p.y + c.shift.y);
            y1 = std::max(y1, p.y + c.shift.y);
        }
        const auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v) - 1.0f, -1e8f, 1e8f)); };
        const auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v) + 1.0f, -1e8f, 1e8f)); };
        c.bounds = {lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
    } else {
        c.bounds = {c.box.x, c.box.y, c.box.w, c.box.h};
    }
    if (c.bounds.empty()) return;
    list_.add(c);
}

void SdlPainter::execute(const DrawCommand& c)
{
    switch (c.op) {
        case DrawCommand::Op::Fill:
            fillRects(&c.box, 1, c.color, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            break;
        case DrawCommand::Op::Rounded: fillRounded(c.box, c.radius, c.color, c.texture); break;
        case DrawCommand::Op::Copy:
            copy(c.texture, nullptr, c.box, c.color, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            break;
        case DrawCommand::Op::Geometry: fillGeometry(c.world, c.rect, c.rectRadius, c.tint, c.texture, c.shift); break;
    }
}

void SdlPainter::endFrame()
{
    std::erase_if(sightings_, [this](const auto& entry) { return entry.second < frame_ - 1; });
    if (frame_ % kSweepEveryFrames != 0) return;
    // Textures unused for a while are freed, except the most recently used of them up to `keptBytes` in all.
    auto evict = [this](auto& cache, long long keptBytes) {
        // Without an allowance every idle texture goes; with one, the most recently used that fit are kept and
        // everything used last no later than the first that does not fit goes.
        std::int64_t freeUpTo = frame_;
        if (keptBytes > 0) {
            auto bytes = [](const Cached& c) { return 4LL * c.width * c.height + static_cast<long long>(sizeof(Cached)); };
            idle_.clear();
            long long idleBytes = 0;
            for (const auto& [key, c] : cache)
                if (frame_ - c.lastUsed > kEvictAfterFrames) {
                    idle_.emplace_back(c.lastUsed, bytes(c));
                    idleBytes += bytes(c);
                }
            if (idleBytes <= keptBytes) return;
            std::sort(idle_.begin(), idle_.end(), std::greater<>());
            long long kept = 0;
            for (const auto& [lastUsed, size] : idle_) {
                freeUpTo = lastUsed;
                if ((kept += size) > keptBytes) break;
            }
        }
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfterFrames && it->second.lastUsed <= freeUpTo) {
                destroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    evict(texts_, 0);
    evict(raws_, 0);
    evict(discs_, 0);
    freeIdleLargeCopies();
    evict(scaled_, kKeptIdleCopyBytes);
}

bool SdlPainter::largeCopy(int width, int height) const
{
    return static_cast<long long>(width) * height * kLargeCopyScreenShare >= static_cast<long long>(width_) * height_;
}

void SdlPainter::freeIdleLargeCopies()
{
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.lastUsed < frame_ - 1 && largeCopy(it->second.width, it->second.height)) {
            destroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_FPoint SdlPainter::toScreen(Vec2 c) const
{
    return {static_cast<float>(width_) * 0.5f + c.x * scale_, static_cast<float>(height_) * 0.5f - c.y * scale_};
}

SdlPainter::Decoded SdlPainter::decode(const std::filesystem::path& file)
{
    Decoded out;
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
        out.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!out.surface) out.error = "cannot load picture " + file.string() + ": " + IMG_GetError();
    return out;
}

// Threads that wait for pictures to decode. Made with the painter, early in the start: threads made later
// wait while another thread loads a library (SDL_mixer, libcurl), a few milliseconds of the first frame.
struct SdlPainter::Decoders {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::filesystem::path, std::promise<Decoded>>> files;
    bool stopping = false;
    std::vector<std::thread> threads;

    Decoders()
    {
        for (size_t i = 0; i < (kThreads ? kPrefetchThreads : 0); ++i) threads.emplace_back([this] { run(); });
    }
    ~Decoders()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }
    std::future<Decoded> add(std::filesystem::path file)
    {
        std::promise<Decoded> promise;
        std::future<Decoded> decoded = promise.get_future();
        {
            std::lock_guard lock(mutex);
            files.emplace_back(std::move(file), std::move(promise));
        }
        wake.notify_one();
        return decoded;
    }
    void run()
    {
        for (;;) {
            std::pair<std::filesystem::path, std::promise<Decoded>> next;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !files.empty(); });
                if (files.empty()) return;
                next = std::move(files.front());
                files.pop_front();
            }
            next.second.set_value(decode(next.first));
        }
    }
};

void SdlPainter::prefetch(const std::vector<std::string>& names)
{
    dropPrefetched();
    // Without threads nothing is decoded ahead: each picture is decoded when it is first drawn.
    if constexpr (!kThreads) return;
    IMG_Init(IMG_INIT_PNG);  // its set-up once here, not raced by the decoders
    for (const std::string& name : names) {
        if (pictures_.contains(name) || prefetched_.contains(name)) continue;
        if (auto file = resources_.picture(name)) prefetched_.emplace(name, decoders_->add(*file));
        // A missing one is told when it is drawn.
    }
}

void SdlPainter::dropPrefetched()
{
    for (auto& [name, ahead] : prefetched_) SDL_FreeSurface(ahead.get().surface);
    prefetched_.clear();
}

const SdlPainter::Source& SdlPainter::picture(std::string_view name)
{
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    Source source;
    Decoded decoded;
    if (auto ahead = prefetched_.find(name); ahead != prefetched_.end()) {
        decoded = ahead->second.get();
        prefetched_.erase(ahead);
    } else if (auto file = resources_.picture(name)) {
        decoded = decode(*file);
    } else {
        logLine(LogKind::Warning, file.error());
        return pictures_.emplace(std::string(name), source).first->second;
    }
    source.surface = decoded.surface;
    if (source.surface) {
        source.texture = makeTexture(source.surface);
        source.opaque = isOpaque(*source.surface);
        if (!source.texture) decoded.error = std::string("cannot keep picture ") + std::string(name) + ": " + SDL_GetError();
    }
    if (!source.texture) logLine(LogKind::Warning, decoded.error);
    // Drawn by our blits, the texture's pixels are the one copy kept (scaled copies are made from them).
    if (target_ && source.texture) SDL_FreeSurface(std::exchange(source.surface, pixels_[source.texture].surface));
    return pictures_.emplace(std::string(name), source).first->second;
}

SDL_Texture* SdlPainter::scaledPicture(std::string_view name, int width, int height, SDL_Rect window, bool& opaque)
{
    const Source& source = picture(name);
    const bool whole = window.x == 0 && window.y == 0 && window.w == width && window.h == height;
    // At its own size a picture is its own copy: resized smoothly to the size it has, no pixel changes.
    if (whole && source.surface && source.surface->w == width && source.surface->h == height) {
        opaque = source.opaque;
        return source.texture;
    }
    std::string key(name);
    key.append(1, '\x1f').append(std::to_string(width)).append(1, 'x').append(std::to_string(height));
    if (!whole)
        for (int v : {window.x, window.y, window.w, window.h}) key.append(1, ' ').append(std::to_string(v));
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        auto seen = sightings_.find(key);
        if (seen == sightings_.end() || seen->second < frame_ - 1) {
            sightings_[key] = frame_;
            return nullptr;
        }
        if (seen->second == frame_) return nullptr;
        sightings_.erase(seen);
        // The screen changed: the last one's large copies go before this one's are made.
        if (largeCopy(window.w, window.h)) freeIdleLargeCopies();
        Cached c;
        if (source.surface) {
            c.texture = makeTexture(window.w, window.h, [&](SDL_Surface& resized) {
                if (!smoothResize(*source.surface, width, height, window, resized)) return false;
                // version 1 marks a picture without a single transparent pixel.
                c.version = isOpaque(resized) ? 1 : 0;
                return true;
            });
        }
        if (c.texture) {
            c.width = window.w;
            c.height = window.h;
        }
        it = scaled_.emplace(std::move(key), c).first;
    }
    it->second.lastUsed = frame_;
    opaque = it->second.version == 1;
    return it->second.texture;
}

bool SdlPainter::axisAligned(const Affine& world, Rect rect, SDL_FRect& out) const
{
    if (world.b != 0 || world.c != 0 || world.a <= 0 || world.d <= 0) return false;
    const SDL_FPoint topLeft = toScreen(world.apply({rect.min.x, rect.max().y}));
    const SDL_FPoint bottomRight = toScreen(world.apply({rect.max().x, rect.min.y}));
    out = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    return true;
}

SDL_Texture* SdlPainter::disc(int radius)
{
    Cached& c = discs_[static_cast<std::uint64_t>(radius)];
    c.lastUsed = frame_;
    if (c.texture) return c.texture;
    const int size = radius * 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // Coverage of each pixel by the circle, so corners come out smooth.
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            const float outside = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) - r;
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            row[x] = (static_cast<Uint32>(std::lround(coverage * 255.0f)) << 24) | 0x00ffffffu;
        }
    }
    c.texture = makeTexture(surface);
    SDL_FreeSurface(surface);
    return c.texture;
}

void SdlPainter::fillRounded(SDL_Rect r, int radius, SDL_Color col, SDL_Texture* corners)
{
    if (!corners) return;
    // The body as three rectangles (plain fills), the corners as quarters of one smooth disc.
    const SDL_Rect body[3] = {{r.x + radius, r.y, r.w - 2 * radius, r.h},
        {r.x, r.y + radius, radius, r.h - 2 * radius},
        {r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius}};
    fillRects(body, 3, col, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (int i = 0; i < 4; ++i) {
        const int right = i % 2, bottom = i / 2;
        const SDL_Rect src{right * radius, bottom * radius, radius, radius};
        const SDL_Rect dst{right ? r.x + r.w - radius : r.x, bottom ? r.y + r.h - radius : r.y, radius, radius};
        copy(corners, &src, dst, col, SDL_BLENDMODE_BLEND);
    }
}

void SdlPainter::fill(const Affine& world, Rect rect, float radius, Color color, SDL_Texture* texture, SDL_FPoint shift,
    std::uint64_t stamp)
{
    DrawCommand c;
    c.texture = texture;
    c.stamp = stamp;
    auto geometry = [&] {
        c.op = DrawCommand::Op::Geometry;
        c.world = world;
        c.rect = rect;
        c.rectRadius = radius;
        c.tint = color;
        c.shift = shift;
        submit(c);
    };
    // Unrotated shapes take the renderer's rectangle and blit paths, far cheaper than triangles in software.
    SDL_FRect dst;
    if (!axisAligned(world, rect, dst)) return geometry();
    dst.x += shift.x;
    dst.y += shift.y;
    c.color = toSdl(color);
    const int pixelRadius = static_cast<int>(std::lround(std::min({radius * scale_, dst.w * 0.5f, dst.h * 0.5f})));
    if (pixelRadius > 0 && texture) return geometry();
    const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
    c.box = {x, y, static_cast<int>(std::lround(dst.x + dst.w)) - x, static_cast<int>(std::lround(dst.y + dst.h)) - y};
    if (pixelRadius > 0) {
        c.op = DrawCommand::Op::Rounded;
        c.radius = std::min({pixelRadius, c.box.w / 2, c.box.h / 2});
        c.texture = disc(c.radius);
    } else if (!texture) {
        c.op = DrawCommand::Op::Fill;
        c.blend = c.color.a != 255;
    } else {
        c.op = DrawCommand::Op::Copy;
    }
    submit(c);
}

void SdlPainter::fillGeometry(const Affine& world, Rect rect, float radius, Color color, SDL_Texture* texture, SDL_FPoint shift)
{
    vertices_.clear();
    indices_.clear();
    const SDL_Color col = toSdl(color);
    auto vertex = [&](Vec2 local) {
        const float u = rect.size.x != 0 ? (local.x - rect.min.x) / rect.size.x : 0;
        const float v = rect.size.y != 0 ? 1.0f - (local.y - rect.min.y) / rect.size.y : 0;
        SDL_FPoint p = toScreen(world.apply(local));
        vertices_.push_back({{p.x + shift.x, p.y + shift.y}, col, {u, v}});
    };
    const float r = std::min({radius, rect.size.x * 0.5f, rect.size.y * 0.5f});
    if (r <= 0 && target_ && texture) {
        // SDL's software renderer copies two triangles that make a screen-aligned rectangle as an upright
        // picture, whatever their texture coordinates say: a picture turned a quarter would come out
        // stretched. Four triangles around the centre are drawn as triangles.
        vertex(rect.center());
        vertex(rect.min);
        vertex({rect.max().x, rect.min.y});
        vertex(rect.max());
        vertex({rect.min.x, rect.max().y});
        indices_ = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    } else if (r <= 0) {
        vertex(rect.min);
        vertex({rect.max().x, rect.min.y});
        vertex(rect.max());
        vertex({rect.min.x, rect.max().y});
        indices_ = {0, 1, 2, 0, 2, 3};
    } else {
        vertex(rect.center());
        // Corner arcs counter-clockwise from the lower-right corner; each arc spans 90 degrees.
        const Vec2 centres[4] = {{rect.max().x - r, rect.min.y + r},
            {rect.max().x - r, rect.max().y - r},
            {rect.min.x + r, rect.max().y - r},
            {rect.min.x + r, rect.min.y + r}};
        for (int corner = 0; corner < 4; ++corner) {
            for (int s = 0; s <= kCornerSegments; ++s) {
                const float a = (static_cast<float>(corner) - 1.0f + static_cast<float>(s) / kCornerSegments) * 1.5707963f;
                vertex({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
            }
        }
        const int ring = static_cast<int>(vertices_.size()) - 1;
        for (int i = 0; i < ring; ++i) {
            indices_.push_back(0);
            indices_.push_back(1 + i);
            indices_.push_back(1 + (i + 1) % ring);
        }
    }
    if (target_ && !texture) {
        // A plain rotated shape (a traced line, a tilted tile) is one convex outline: fill it span by span.
        const size_t first = r <= 0 ? 0 : 1;
        fillConvexDirect(vertices_.data() + first, vertices_.size() - first, col);
        return;
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
        static_cast<int>(indices_.size()));
    // Offscreen, what follows is written straight into the pixels: the triangles must land first.
    if (target_) SDL_RenderFlush(renderer_);
}

void SdlPainter::drawRect(const Affine& world, Rect rect, float radius, Color color, std::string_view name)
{
    if (color.a <= 0) return;
    if (name.empty()) return fill(world, rect, radius, color, nullptr);
    const Source& source = picture(name);
    if (!source.texture) return fill(world, rect, radius, color, nullptr);
    SDL_FRect dst;
    if (radius > 0 || !axisAligned(world, rect, dst)) return fill(world, rect, radius, color, source.texture);
    // An unrotated picture: copy a copy made at exactly this size, without blending when nothing shows through.
    const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
    const SDL_Rect whole{x, y, static_cast<int>(std::lround(dst.x + dst.w)) - x, static_cast<int>(std::lround(dst.y + dst.h)) - y};
    if (whole.w <= 0 || whole.h <= 0) return;
    // A picture larger than the screen (a background made to cover any screen's shape) never shows whole:
    // its copy holds only the part on the screen.
    SDL_Rect box = whole;
    if (whole.w > width_ || whole.h > height_) {
        const SDL_Rect screen{0, 0, width_, height_};
        if (!SDL_IntersectRect(&whole, &screen, &box)) return;
    }
    bool opaque = false;
    SDL_Texture* texture = scaledPicture(name, whole.w, whole.h, {box.x - whole.x, box.y - whole.y, box.w, box.h}, opaque);
    if (!texture) {
        texture = source.texture;
        box = whole;
    }
    DrawCommand c;
    c.op = DrawCommand::Op::Copy;
    c.box = box;
    c.color = toSdl(color);
    c.texture = texture;
    c.blend = !(opaque && c.color.a == 255);
    submit(c);
}

void SdlPainter::drawRaw(const Affine& world, Rect rect, const RawPicture& raw, Color color)
{
    if (raw.width() <= 0 || raw.height() <= 0 || color.a <= 0) return;
    Cached& c = raws_[raw.id()];
    if (c.texture && (c.width != raw.width() || c.height != raw.height() || c.version != raw.version())) {
        destroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        // The pixels change only when the picture does (a video frame): a new texture per version is cheap.
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(raw.pixels().data()), raw.width(),
            raw.height(), 32, raw.width() * 4, SDL_PIXELFORMAT_ABGR8888);
        if (!rgba) return;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rgba);
        if (!argb) return;
        c.texture = makeTexture(argb);
        SDL_FreeSurface(argb);
        if (!c.texture) return;
        c.width = raw.width();
        c.height = raw.height();
        c.version = raw.version();
    }
    c.lastUsed = frame_;
    fill(world, rect, 0, color, c.texture, {0, 0}, c.version);
}

void SdlPainter::drawText(const Affine& world, Vec2 topLeft, std::string_view text, std::string_view font,
    int pixelSize, Color color)
{
    if (text.empty() || color.a <= 0) return;
    const SDL_Color col = toSdl(color);
    // The text's colour is baked into its texture (one per colour in use): the software renderer blends a
    // plain texture several times faster than a colour-modulated one. Only a fade modulates alpha.
    std::string key;
    key.reserve(font.size() + text.size() + 16);
    key.append(font).append(1, '\x1f').append(std::to_string(pixelSize)).append(1, '\x1f');
    key.append({static_cast<char>(col.r), static_cast<char>(col.g), static_cast<char>(col.b), '\x1f'}).append(text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Cached c;
        if (auto* f = static_cast<TTF_Font*>(fonts_.handle(font, pixelSize))) {
            const std::string s(text);
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{col.r, col.g, col.b, 255})) {
                c.texture = makeTexture(surface);
                c.width = surface->w;
                c.height = surface->h;
                SDL_FreeSurface(surface);
            }
        }
        it = texts_.emplace(std::move(key), c).first;
    }
    Cached& c = it->second;
    c.lastUsed = frame_;
    if (!c.texture) return;
    const Vec2 size{static_cast<float>(c.width) / scale_, static_cast<float>(c.height) / scale_};
    // Glyphs are rendered at their final pixel size; landing them on whole pixels keeps them sharp and makes
    // every renderer sample them the same way.
    const SDL_FPoint corner = toScreen(world.apply(topLeft));
    const SDL_FPoint shift{std::round(corner.x) - corner.x, std::round(corner.y) - corner.y};
    fill(world, Rect{{topLeft.x, topLeft.y - size.y}, size}, 0, Color::white().withAlpha(color.a), c.texture, shift);
}

SDL_Texture* SdlPainter::makeTexture(SDL_Surface* surface)
{
    if (!target_) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    }
    return makeTexture(surface->w, surface->h, [surface](SDL_Surface& into) {
        return SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                   SDL_PIXELFORMAT_ARGB8888, into.pixels, into.pitch) == 0;
    });
}

SDL_Texture* SdlPainter::makeTexture(int width, int height, const std::function<bool(SDL_Surface& into)>& draw)
{
    if (!target_) {
        SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* texture = drawn && draw(*drawn) ? makeTexture(drawn) : nullptr;
        if (drawn) SDL_FreeSurface(drawn);
        return texture;
    }
    // Our blits read a texture's pixels and SDL's software renderer draws its triangles from them: one copy
    // serves both, since a streaming texture of that renderer keeps its pixels where the lock shows them for
    // as long as it lives (locking only points into them). They are drawn there straight away.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_UnlockTexture(texture);
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!view || !draw(*view)) {
        if (view) SDL_FreeSurface(view);
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    pixels_[texture] = {view, AlphaRuns(static_cast<const std::uint32_t*>(pixels), width, height, pitch)};
    return texture;
}

void SdlPainter::destroyTexture(SDL_Texture* texture)
{
    if (!texture) return;
    if (auto it = pixels_.find(texture); it != pixels_.end()) {
        SDL_FreeSurface(it->second.surface);
        pixels_.erase(it);
    }
    SDL_DestroyTexture(texture);
}

void SdlPainter::copy(SDL_Texture* texture, const SDL_Rect* src, SDL_Rect dst, SDL_Color mod, SDL_BlendMode blend)
{
    if (target_) {
        auto it = pixels_.find(texture);
        if (it == pixels_.end()) return;
        const Pixels& from = it->second;
        blitDirect(from, src ? *src : SDL_Rect{0, 0, from.surface->w, from.surface->h}, dst, mod,
            blend != SDL_BLENDMODE_NONE);
        return;
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_RenderCopy(renderer_, texture, src, &dst);
}

void SdlPainter::fillRects(const SDL_Rect* rects, int count, SDL_Color color, SDL_BlendMode blend)
{
    if (target_) {
        for (int i = 0; i < count; ++i) fillDirect(rects[i], color, blend != SDL_BLENDMODE_NONE);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRects(renderer_, rects, count);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {

// a * b / 255, rounded, for 8-bit channels.
inline Uint32 mul8(Uint32 a, Uint32 b)
{
    const Uint32 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// `src` over `dst` with coverage `a` (0..255), both 0x00RRGGBB: red and blue in one multiply, green in another.
inline Uint32 over(Uint32 src, Uint32 dst, Uint32 a)
{
    const Uint32 na = 255 - a;
    Uint32 rb = (src & 0xff00ffu) * a + (dst & 0xff00ffu) * na + 0x800080u;
    Uint32 g = (src & 0x00ff00u) * a + (dst & 0x00ff00u) * na + 0x008000u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    g = ((g + ((g >> 8) & 0x00ff00u)) >> 8) & 0x00ff00u;
    return rb | g;
}

// The colour of `p` (0x00RRGGBB) multiplied by `mod`'s.
inline Uint32 tinted(Uint32 p, SDL_Color mod)
{
    return (mul8((p >> 16) & 0xff, mod.r) << 16) | (mul8((p >> 8) & 0xff, mod.g) << 8) | mul8(p & 0xff, mod.b);
}

// A source pixel (ARGB) over a target pixel, tinted by `mod`'s colour and faded by its alpha when the flags
// say so. Without branches, so the loops over it vectorise; coverage 0 and 255 come out exact.
template <bool Tint, bool Fade>
inline Uint32 blendPixel(Uint32 p, Uint32 dst, SDL_Color mod)
{
    Uint32 a = p >> 24;
    if constexpr (Fade) a = mul8(a, mod.a);
    if constexpr (Tint) p = tinted(p, mod);
    return over(p & 0x00ffffffu, dst, a);
}

// One row of a scaled copy without blending; `xs` holds the source column of each destination column.
template <bool Tint>
void copyRow(const Uint32* in, const int* xs, Uint32* out, int count, SDL_Color mod)
{
    for (int i = 0; i < count; ++i) {
        Uint32 p = in[xs[i]];
        if constexpr (Tint) p = (p & 0xff000000u) | tinted(p, mod);
        out[i] = p;
    }
}

#if defined(__SSE2__)
// The same arithmetic as mul8 and over, on 16-bit lanes: two pixels per register, four per step. The
// results are bit for bit those of the scalar code, which finishes each span.

// t / 255 rounded, per lane, for t up to 255 * 255.
inline __m128i div255(__m128i t)
{
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Unpacked source over unpacked target with coverage `a` (per lane).
inline __m128i overLanes(__m128i src, __m128i dst, __m128i a)
{
    return div255(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

// Each pixel's alpha lane copied to its four lanes.
inline __m128i alphaLanes(__m128i unpacked)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(unpacked, 0xff), 0xff);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSARION_AVX2 1
// fillSpan eight pixels at a time where the processor can: a see-through full-screen dim (an open keyboard)
// is the costliest fill of a frame. The same arithmetic, so the same pixels. Returns how many it did; the
// caller finishes the rest.
__attribute__((target("avx2"))) int fillSpanAvx2(Uint32 color, Uint32 a, Uint32* out, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i src = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    // src * a + 128 is the same for every pixel; (t * 257) >> 16 is (t + (t >> 8)) >> 8 for 16-bit t.
    const __m256i base = _mm256_add_epi16(_mm256_mullo_epi16(src, _mm256_set1_epi16(static_cast<short>(a))),
        _mm256_set1_epi16(128));
    const __m256i rest = _mm256_set1_epi16(static_cast<short>(255 - a));
    const __m256i k257 = _mm256_set1_epi16(257);
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i low =
            _mm256_mulhi_epu16(_mm256_add_epi16(base, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), rest)), k257);
        const __m256i high =
            _mm256_mulhi_epu16(_mm256_add_epi16(base, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), rest)), k257);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(_mm256_packus_epi16(low, high), rgb));
    }
    return i;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// t / 255 rounded, per lane, as div255.
__attribute__((target("avx2"))) inline __m256i div255Avx2(__m256i t)
{
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// blendSpan's arithmetic on unpacked pixels, sixteen lanes at a time.
template <bool Tint, bool Fade>
__attribute__((target("avx2"))) inline __m256i blendLanesAvx2(__m256i src, __m256i dst, __m256i tint, __m256i fade)
{
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, 0xff), 0xff);
    if constexpr (Fade) a = div255Avx2(_mm256_mullo_epi16(a, fade));
    if constexpr (Tint) src = div255Avx2(_mm256_mullo_epi16(src, tint));
    return div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(src, a),
        _mm256_mullo_epi16(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}

// blendSpan eight pixels at a time (a board's faded plates and tiles, text): the same pixels. Returns how many
// it did.
template <bool Tint, bool Fade>
__attribute__((target("avx2"))) int blendSpanAvx2(const Uint32* in, Uint32* out, int count, SDL_Color mod)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint = _mm256_setr_epi16(mod.b, mod.g, mod.r, 255, mod.b, mod.g, mod.r, 255, mod.b, mod.g, mod.r,
        255, mod.b, mod.g, mod.r, 255);
    const __m256i fade = _mm256_set1_epi16(mod.a);
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i low =
            blendLanesAvx2<Tint, Fade>(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero), tint, fade);
        const __m256i high =
            blendLanesAvx2<Tint, Fade>(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero), tint, fade);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(_mm256_packus_epi16(low, high), rgb));
    }
    return i;
}
#endif

// One colour (0x00RRGGBB) over `count` target pixels with coverage `a`.
void fillSpan(Uint32 color, Uint32 a, Uint32* out, int count)
{
    int i = 0;
#if defined(TESSARION_AVX2)
    if (hasAvx2()) i = fillSpanAvx2(color, a, out, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    const __m128i coverage = _mm_set1_epi16(static_cast<short>(a));
    const __m128i rgb = _mm_set1_epi32(0x00ffffff);
    for (; i + 4 <= count; i += 4) {
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i low = overLanes(src, _mm_unpacklo_epi8(dst, zero), coverage);
        const __m128i high = overLanes(src, _mm_unpackhi_epi8(dst, zero), coverage);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_packus_epi16(low, high), rgb));
    }
#endif
    for (; i < count; ++i) out[i] = over(color, out[i], a);
}

// Blends `count` source pixels over as many target pixels, side by side (a blit at the source's own size).
template <bool Tint, bool Fade>
void blendSpan(const Uint32* in, Uint32* out, int count, SDL_Color mod)
{
    int i = 0;
#if defined(TESSARION_AVX2)
    if (hasAvx2()) i = blendSpanAvx2<Tint, Fade>(in, out, count, mod);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_setr_epi16(mod.b, mod.g, mod.r, 255, mod.b, mod.g, mod.r, 255);
    const __m128i fade = _mm_set1_epi16(mod.a);
    const __m128i rgb = _mm_set1_epi32(0x00ffffff);
    auto half = [&](__m128i src, __m128i dst) {
        __m128i a = alphaLanes(src);
        if constexpr (Fade) a = div255(_mm_mullo_epi16(a, fade));
        if constexpr (Tint) src = div255(_mm_mullo_epi16(src, tint));
        return overLanes(src, dst, a);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i low = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
        const __m128i high = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_packus_epi16(low, high), rgb));
    }
#endif
    for (; i < count; ++i) out[i] = blendPixel<Tint, Fade>(in[i], out[i], mod);
}

using SpanBlender = void (*)(const Uint32*, Uint32*, int, SDL_Color);

SpanBlender spanBlender(bool tint, bool fade)
{
    static constexpr SpanBlender table[4] = {blendSpan<false, false>, blendSpan<false, true>, blendSpan<true, false>,
        blendSpan<true, true>};
    return table[(tint ? 2 : 0) | (fade ? 1 : 0)];
}

}  // namespace

void SdlPainter::fillDirect(SDL_Rect r, SDL_Color c, bool blend)
{
    const int x0 = std::max(r.x, clip_.x), y0 = std::max(r.y, clip_.y);
    const int x1 = std::min(r.x + r.w, clip_.x + clip_.w), y1 = std::min(r.y + r.h, clip_.y + clip_.h);
    if (x0 >= x1 || y0 >= y1 || (blend && c.a == 0)) return;
    const Uint32 rgb = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    for (int y = y0; y < y1; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
        if (!blend || c.a == 255) {
            std::fill(row + x0, row + x1, rgb);
        } else {
            fillSpan(rgb, c.a, row + x0, x1 - x0);
        }
    }
}

void SdlPainter::fillConvexDirect(const SDL_Vertex* outline, size_t count, SDL_Color c)
{
    if (count < 3 || c.a == 0) return;
    float top = outline[0].position.y, bottom = top;
    for (size_t i = 1; i < count; ++i) {
        top = std::min(top, outline[i].position.y);
        bottom = std::max(bottom, outline[i].position.y);
    }
    const int y0 = std::max(clip_.y, static_cast<int>(std::ceil(top - 0.5f)));
    const int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(bottom - 0.5f)));
    const Uint32 rgb = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    for (int y = y0; y < y1; ++y) {
        // The span covers the pixel centres between the outline's crossings of this row's centre line.
        const float cy = static_cast<float>(y) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (size_t i = 0; i < count; ++i) {
            const SDL_FPoint a = outline[i].position, b = outline[(i + 1) % count].position;
            if ((a.y <= cy) == (b.y <= cy)) continue;
            const float x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int x0 = std::max(clip_.x, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(right - 0.5f)));
        if (x0 >= x1) continue;
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
        if (c.a == 255) {
            std::fill(row + x0, row + x1, rgb);
        } else {
            fillSpan(rgb, c.a, row + x0, x1 - x0);
        }
    }
}

void SdlPainter::blitDirect(const Pixels& pixels, SDL_Rect src, SDL_Rect dst, SDL_Color mod, bool blend)
{
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    const int x0 = std::max(dst.x, clip_.x), y0 = std::max(dst.y, clip_.y);
    const int x1 = std::min(dst.x + dst.w, clip_.x + clip_.w), y1 = std::min(dst.y + dst.h, clip_.y + clip_.h);
    if (x0 >= x1 || y0 >= y1 || (blend && mod.a == 0)) return;
    const SDL_Surface& from = *pixels.surface;
    const bool tint = mod.r != 255 || mod.g != 255 || mod.b != 255;
    const bool fade = mod.a != 255;
    auto sourceRow = [&from](int sy) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.pixels) + sy * from.pitch);
    };
    auto targetRow = [this](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
    };
    if (blend && src.w == dst.w && src.h == dst.h) {
        // At the source's own size, run by run: see-through runs are skipped, solid ones copied unless tinted or
        // faded, runs of one colour blended as a fill, only the rest pixel by pixel.
        const SpanBlender blendRun = spanBlender(tint, fade);
        const int sx0 = src.x + (x0 - dst.x), sx1 = sx0 + (x1 - x0);
        for (int y = y0; y < y1; ++y) {
            const int sy = src.y + (y - dst.y);
            const Uint32* in = sourceRow(sy);
            Uint32* out = targetRow(y) + x0;
            for (const AlphaRuns::Run& run : pixels.runs.row(sy)) {
                const int a = std::max(run.start, sx0), b = std::min(run.end, sx1);
                if (a >= b || run.kind == AlphaRuns::Kind::Transparent) continue;
                if (run.kind == AlphaRuns::Kind::Opaque && !tint && !fade) {
                    std::memcpy(out + (a - sx0), in + a, static_cast<size_t>(b - a) * sizeof(Uint32));
                } else if (run.kind == AlphaRuns::Kind::Uniform) {
                    const Uint32 color = (tint ? tinted(run.value, mod) : run.value) & 0x00ffffffu;
                    const Uint32 coverage = fade ? mul8(run.value >> 24, mod.a) : run.value >> 24;
                    if (coverage == 255) {
                        std::fill(out + (a - sx0), out + (b - sx0), color);
                    } else {
                        fillSpan(color, coverage, out + (a - sx0), b - a);
                    }
                } else {
                    blendRun(in + a, out + (a - sx0), b - a, mod);
                }
            }
        }
        return;
    }
    // Nearest source pixel, sampled at each destination pixel's centre (exact when the sizes agree).
    columns_.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns_[static_cast<size_t>(x - x0)] = src.x + static_cast<int>((2LL * (x - dst.x) + 1) * src.w / (2LL * dst.w));
    const SpanBlender blendRow = spanBlender(tint, fade);
    const int count = x1 - x0;
    sampled_.resize(static_cast<size_t>(count));
    // An opaque copy at the source's own size is a plain copy of rows.
    const bool plainCopy = !blend && !tint && src.w == dst.w;
    for (int y = y0; y < y1; ++y) {
        const int sy = src.y + static_cast<int>((2LL * (y - dst.y) + 1) * src.h / (2LL * dst.h));
        const Uint32* in = sourceRow(sy);
        Uint32* out = targetRow(y) + x0;
        if (plainCopy) {
            std::memcpy(out, in + columns_[0], static_cast<size_t>(count) * sizeof(Uint32));
        } else if (blend) {
            // The row's source pixels side by side first, so it blends as wide as a picture at its own size.
            for (int i = 0; i < count; ++i) sampled_[static_cast<size_t>(i)] = in[columns_[static_cast<size_t>(i)]];
            blendRow(sampled_.data(), out, count, mod);
        } else if (tint) {
            copyRow<true>(in, columns_.data(), out, count, mod);
        } else {
            copyRow<false>(in, columns_.data(), out, count, mod);
        }
    }
}

}  // namespace platform
