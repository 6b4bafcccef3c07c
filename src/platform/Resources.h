#pragma once
// Assets by name from the assets folder: text, pictures, sounds, fonts, layouts.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace platform {

class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    // Finds the assets folder: `explicitDir` if given (it must exist), else $TESSARION_ASSETS, else an
    // "assets" folder beside the program, one or two levels above it, or in <prefix>/share/tessarion.
    static base::Result<std::filesystem::path> locate(const std::filesystem::path& explicitDir,
        const std::filesystem::path& programPath);

    const std::filesystem::path& root() const { return root_; }
    // The file for `name` under the root: `name` itself or `name` plus the first of `extensions` that
    // exists; an error names what was looked for.
    base::Result<std::filesystem::path> find(std::string_view name, const std::vector<std::string>& extensions = {}) const;
    // A text asset, whole ("baza" + language, "Prevod", ...), tried as is and with .txt, .json, .csv.
    base::Result<std::string> text(std::string_view name) const;
    // The file of a picture asset (pictures/<name>.png).
    base::Result<std::filesystem::path> picture(std::string_view name) const;
    // The file of a sound asset (<name>.ogg or .wav; names start with "Sound/").
    base::Result<std::filesystem::path> sound(std::string_view name) const;
    // The file of a font (fonts/<name>.ttf).
    base::Result<std::filesystem::path> font(std::string_view name) const;

private:
    std::filesystem::path root_;
};

}  // namespace platform
