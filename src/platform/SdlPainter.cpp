// Drawing with SDL_RenderGeometry, so rotation, group alpha and round corners need no special paths.
#include "platform/SdlPainter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Fonts.h"
#include "platform/RawPicture.h"
#include "platform/Resources.h"

namespace platform {
namespace {

// Textures unused this many frames are freed (text changes every frame on counters).
constexpr std::int64_t kEvictAfterFrames = 120;
constexpr int kCornerSegments = 6;

SDL_Color toSdl(Color c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const Resources& resources, Fonts& fonts)
    : renderer_(renderer), resources_(resources), fonts_(fonts) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
  for (auto& [name, p] : pictures_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.surface) SDL_FreeSurface(p.surface);
  }
  for (auto& [key, c] : scaled_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : raws_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : discs_) SDL_DestroyTexture(c.texture);
}

void SdlPainter::beginFrame(int width, int height, float scale, std::int64_t frame) {
  width_ = width;
  height_ = height;
  scale_ = scale;
  frame_ = frame;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlPainter::endFrame() {
  auto evict = [this](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  evict(texts_);
  evict(raws_);
  evict(discs_);
  evict(scaled_);
  std::erase_if(sightings_, [this](const auto& entry) { return entry.second < frame_ - 1; });
}

SDL_FPoint SdlPainter::toScreen(Vec2 c) const {
  return {static_cast<float>(width_) * 0.5f + c.x * scale_, static_cast<float>(height_) * 0.5f - c.y * scale_};
}

const SdlPainter::Source& SdlPainter::picture(std::string_view name) {
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  Source source;
  if (auto path = resources_.picture(name)) {
    if (SDL_Surface* loaded = IMG_Load(path->c_str())) {
      source.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
    if (source.surface) source.texture = SDL_CreateTextureFromSurface(renderer_, source.surface);
    if (!source.texture) std::fprintf(stderr, "cannot load picture %s: %s\n", path->c_str(), IMG_GetError());
  } else {
    std::fprintf(stderr, "%s\n", path.error().c_str());
  }
  if (source.texture) SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
  return pictures_.emplace(std::string(name), source).first->second;
}

SDL_Texture* SdlPainter::scaledPicture(std::string_view name, int width, int height, bool& opaque) {
  std::string key(name);
  key.append(1, '\x1f').append(std::to_string(width)).append(1, 'x').append(std::to_string(height));
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    auto seen = sightings_.find(key);
    if (seen == sightings_.end() || seen->second < frame_ - 1) {
      sightings_[key] = frame_;
      return nullptr;
    }
    if (seen->second == frame_) return nullptr;
    sightings_.erase(seen);
    Cached c;
    const Source& source = picture(name);
    SDL_Surface* resized = source.surface ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                                          : nullptr;
    if (resized && SDL_SoftStretchLinear(source.surface, nullptr, resized, nullptr) == 0) {
      // version 1 marks a picture without a single transparent pixel.
      c.version = 1;
      for (int y = 0; y < height && c.version; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(resized->pixels) + y * resized->pitch);
        for (int x = 0; x < width; ++x)
          if ((row[x] >> 24) != 0xff) {
            c.version = 0;
            break;
          }
      }
      c.texture = SDL_CreateTextureFromSurface(renderer_, resized);
      c.width = width;
      c.height = height;
    }
    if (resized) SDL_FreeSurface(resized);
    it = scaled_.emplace(std::move(key), c).first;
  }
  it->second.lastUsed = frame_;
  opaque = it->second.version == 1;
  return it->second.texture;
}

bool SdlPainter::axisAligned(const Affine& world, Rect rect, SDL_FRect& out) const {
  if (world.b != 0 || world.c != 0 || world.a <= 0 || world.d <= 0) return false;
  const SDL_FPoint topLeft = toScreen(world.apply({rect.min.x, rect.max().y}));
  const SDL_FPoint bottomRight = toScreen(world.apply({rect.max().x, rect.min.y}));
  out = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  return true;
}

SDL_Texture* SdlPainter::disc(int radius) {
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
  c.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  return c.texture;
}

void SdlPainter::fillRounded(SDL_Rect r, int radius, SDL_Color col) {
  SDL_Texture* corners = disc(radius);
  if (!corners) return;
  // The body as three rectangles (plain fills), the corners as quarters of one smooth disc.
  SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  const SDL_Rect body[3] = {{r.x + radius, r.y, r.w - 2 * radius, r.h},
                            {r.x, r.y + radius, radius, r.h - 2 * radius},
                            {r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius}};
  SDL_RenderFillRects(renderer_, body, 3);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(corners, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(corners, col.a);
  for (int i = 0; i < 4; ++i) {
    const int right = i % 2, bottom = i / 2;
    const SDL_Rect src{right * radius, bottom * radius, radius, radius};
    const SDL_Rect dst{right ? r.x + r.w - radius : r.x, bottom ? r.y + r.h - radius : r.y, radius, radius};
    SDL_RenderCopy(renderer_, corners, &src, &dst);
  }
}

void SdlPainter::fill(const Affine& world, Rect rect, float radius, Color color, SDL_Texture* texture, SDL_FPoint shift) {
  // Unrotated shapes take the renderer's rectangle and blit paths, far cheaper than triangles in software.
  SDL_FRect dst;
  if (!axisAligned(world, rect, dst)) return fillGeometry(world, rect, radius, color, texture, shift);
  dst.x += shift.x;
  dst.y += shift.y;
  const SDL_Color col = toSdl(color);
  const int pixelRadius = static_cast<int>(std::lround(std::min({radius * scale_, dst.w * 0.5f, dst.h * 0.5f})));
  if (pixelRadius > 0 && texture) return fillGeometry(world, rect, radius, color, texture, shift);
  if (pixelRadius > 0) {
    const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
    const SDL_Rect whole{x, y, static_cast<int>(std::lround(dst.x + dst.w)) - x,
                         static_cast<int>(std::lround(dst.y + dst.h)) - y};
    return fillRounded(whole, std::min({pixelRadius, whole.w / 2, whole.h / 2}), col);
  }
  if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(texture, col.a);
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void SdlPainter::fillGeometry(const Affine& world, Rect rect, float radius, Color color, SDL_Texture* texture, SDL_FPoint shift) {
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
  if (r <= 0) {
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
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void SdlPainter::drawRect(const Affine& world, Rect rect, float radius, Color color, std::string_view name) {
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
  bool opaque = false;
  SDL_Texture* texture = scaledPicture(name, whole.w, whole.h, opaque);
  if (!texture) texture = source.texture;
  const SDL_Color col = toSdl(color);
  SDL_SetTextureBlendMode(texture, opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(texture, col.a);
  SDL_RenderCopy(renderer_, texture, nullptr, &whole);
}

void SdlPainter::drawRaw(const Affine& world, Rect rect, const RawPicture& raw, Color color) {
  if (raw.width() <= 0 || raw.height() <= 0 || color.a <= 0) return;
  Cached& c = raws_[raw.id()];
  if (c.texture && (c.width != raw.width() || c.height != raw.height())) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, raw.width(),
                                  raw.height());
    if (!c.texture) return;
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    c.width = raw.width();
    c.height = raw.height();
    c.version = raw.version() - 1;
  }
  if (c.version != raw.version()) {
    SDL_UpdateTexture(c.texture, nullptr, raw.pixels().data(), raw.width() * 4);
    c.version = raw.version();
  }
  c.lastUsed = frame_;
  fill(world, rect, 0, color, c.texture);
}

void SdlPainter::drawText(const Affine& world, Vec2 topLeft, std::string_view text, std::string_view font,
                          int pixelSize, Color color) {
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
        c.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        c.width = surface->w;
        c.height = surface->h;
        SDL_FreeSurface(surface);
        if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      }
    }
    it = texts_.emplace(std::move(key), c).first;
  }
  Cached& c = it->second;
  c.lastUsed = frame_;
  if (!c.texture) return;
  SDL_SetTextureAlphaMod(c.texture, col.a);
  const Vec2 size{static_cast<float>(c.width) / scale_, static_cast<float>(c.height) / scale_};
  // Glyphs are rendered at their final pixel size; landing them on whole pixels keeps them sharp and makes
  // every renderer sample them the same way.
  const SDL_FPoint corner = toScreen(world.apply(topLeft));
  const SDL_FPoint shift{std::round(corner.x) - corner.x, std::round(corner.y) - corner.y};
  fill(world, Rect{{topLeft.x, topLeft.y - size.y}, size}, 0, Color::white().withAlpha(color.a), c.texture, shift);
}

}  // namespace platform
