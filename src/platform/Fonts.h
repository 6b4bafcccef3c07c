#pragma once
// The engine's open fonts by file and pixel size, with text measuring (SDL_ttf underneath).

#include <memory>
#include <string>
#include <string_view>

#include "platform/Resources.h"

namespace platform {

class Fonts {
public:
    struct Metrics {
        int ascent = 0;   // pixels above the baseline
        int descent = 0;  // pixels below it (positive)
        int lineHeight = 0;
    };

    explicit Fonts(const Resources& resources);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Metrics of font file `font` (a name under fonts/, without .ttf) at `pixelSize`; zeros if it is missing.
    Metrics metrics(std::string_view font, int pixelSize);
    // Width in pixels of one line of UTF-8 `text`; 0 if the font is missing.
    int width(std::string_view font, int pixelSize, std::string_view text);
    // The open font as the drawing backend needs it (a TTF_Font*), or nullptr; a missing font is reported
    // once on stderr with its file name.
    void* handle(std::string_view font, int pixelSize);
    // Whether the font file exists.
    bool has(std::string_view font) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
