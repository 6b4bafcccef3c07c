// Open fonts cached by file and size; measuring text with SDL_ttf.
#include "platform/Fonts.h"
#include "platform/Log.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace platform {

// Widths remembered before all are forgotten at once: a few thousand short texts.
constexpr std::size_t kRememberedWidths = 4096;

struct Fonts::Impl {
    const Resources& resources;
    std::map<std::pair<std::string, int>, TTF_Font*, std::less<>> open;
    std::set<std::string, std::less<>> reported;
    // Measured widths by open font and text: measuring shapes the whole text anew (tens of microseconds even
    // for one letter), and labels keep coming back to the same texts (the clock's seconds, a tile's letter).
    std::unordered_map<std::string, int> widths;
    bool started = false;

    TTF_Font* get(std::string_view font, int pixelSize)
    {
        if (!started || pixelSize <= 0) return nullptr;
        auto key = std::make_pair(std::string(font), pixelSize);
        if (auto it = open.find(key); it != open.end()) return it->second;
        TTF_Font* f = nullptr;
        if (auto path = resources.font(font)) {
            f = TTF_OpenFont(path->c_str(), pixelSize);
            if (!f && reported.insert(std::string(font)).second)
                logLine(LogKind::Warning, "cannot open font " + path->string() + ": " + TTF_GetError());
        } else if (reported.insert(std::string(font)).second) {
            logLine(LogKind::Warning, path.error());
        }
        open.emplace(std::move(key), f);
        return f;
    }
};

Fonts::Fonts(const Resources& resources) : impl_(std::make_unique<Impl>(Impl{resources, {}, {}, {}, false}))
{
    impl_->started = TTF_Init() == 0;
    if (!impl_->started) logLine(LogKind::Warning, std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

Fonts::~Fonts()
{
    for (auto& [key, font] : impl_->open)
        if (font) TTF_CloseFont(font);
    if (impl_->started) TTF_Quit();
}

Fonts::Metrics Fonts::metrics(std::string_view font, int pixelSize)
{
    TTF_Font* f = impl_->get(font, pixelSize);
    if (!f) return {};
    return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontHeight(f)};
}

int Fonts::width(std::string_view font, int pixelSize, std::string_view text)
{
    TTF_Font* f = impl_->get(font, pixelSize);
    if (!f || text.empty()) return 0;
    std::string key(reinterpret_cast<const char*>(&f), sizeof f);
    key.append(text);
    if (auto it = impl_->widths.find(key); it != impl_->widths.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, key.c_str() + sizeof f, &w, &h) != 0) return 0;
    if (impl_->widths.size() >= kRememberedWidths) impl_->widths.clear();
    impl_->widths.emplace(std::move(key), w);
    return w;
}

void* Fonts::handle(std::string_view font, int pixelSize) { return impl_->get(font, pixelSize); }

bool Fonts::has(std::string_view font) const { return impl_->resources.font(font).ok(); }

}  // namespace platform
