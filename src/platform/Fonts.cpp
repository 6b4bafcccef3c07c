// Open fonts cached by file and size; measuring text with SDL_ttf.
#include "platform/Fonts.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace platform {

struct Fonts::Impl {
    const Resources& resources;
    std::map<std::pair<std::string, int>, TTF_Font*, std::less<>> open;
    std::set<std::string, std::less<>> reported;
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
                std::fprintf(stderr, "cannot open font %s: %s\n", path->c_str(), TTF_GetError());
        } else if (reported.insert(std::string(font)).second) {
            std::fprintf(stderr, "%s\n", path.error().c_str());
        }
        open.emplace(std::move(key), f);
        return f;
    }
};

Fonts::Fonts(const Resources& resources) : impl_(std::make_unique<Impl>(Impl{resources, {}, {}, false}))
{
    impl_->started = TTF_Init() == 0;
    if (!impl_->started) std::fprintf(stderr, "cannot start SDL_ttf: %s\n", TTF_GetError());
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
    int w = 0, h = 0;
    const std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

void* Fonts::handle(std::string_view font, int pixelSize) { return impl_->get(font, pixelSize); }

bool Fonts::has(std::string_view font) const { return impl_->resources.font(font).ok(); }

}  // namespace platform
