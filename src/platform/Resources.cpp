// Finding assets by name under the assets folder.
#include "platform/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

using base::Error;
using base::Result;

namespace fs = std::filesystem;

// The first source that is given decides. An explicit folder or an environment value that is not a
// directory is an error, and the search does not go on to the next source.
Result<fs::path> Resources::locate(const fs::path& explicitDir, const fs::path& programPath)
{
    std::error_code ec;
    if (!explicitDir.empty()) {
        if (fs::is_directory(explicitDir, ec)) return fs::absolute(explicitDir, ec);
        return Error{"assets folder not found: " + explicitDir.string()};
    }
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TESSARION_ASSETS"); env && *env) {
        if (fs::is_directory(env, ec)) return fs::path(env);
        return Error{"assets folder not found: " + std::string(env) + " (from TESSARION_ASSETS)"};
    }
    std::vector<fs::path> candidates;
    // For /opt/game/bin/play the candidates are /opt/game/bin/assets, /opt/game/assets,
    // /opt/assets and /opt/game/share/tessarion/assets, in that order.
    if (!programPath.empty()) {
        const fs::path dir = fs::absolute(programPath, ec).parent_path();
        candidates = {dir / "assets", dir.parent_path() / "assets", dir.parent_path().parent_path() / "assets",
            dir.parent_path() / "share" / "tessarion" / "assets"};
    }
    // The working directory comes last, so a folder near the program wins over it. It is the only
    // candidate when the program path is empty.
    candidates.push_back(fs::current_path(ec) / "assets");
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    return Error{"assets folder not found beside the program; pass --assets DIR"};
}

Result<fs::path> Resources::find(std::string_view name, const std::vector<std::string>& extensions) const
{
    std::error_code ec;
    const fs::path base = root_ / fs::path(std::string(name));
    // Names come from our own code and layouts; still, nothing may reach outside the assets folder.
    if (name.find("..") != std::string_view::npos) return Error{"bad asset name: " + std::string(name)};
    if (fs::is_regular_file(base, ec)) return base;
    for (const std::string& ext : extensions) {
        fs::path p = base;
        // Appending keeps a dot that is already in the name: "a.b" with ".png" becomes "a.b.png",
        // where replacing the extension would lose ".b".
        p += ext;
        if (fs::is_regular_file(p, ec)) return p;
    }
    std::string tried = base.string();
    if (!extensions.empty()) {
        tried += " (also with";
        for (const std::string& ext : extensions) tried += " " + ext;
        tried += ")";
    }
    return Error{"missing asset: " + tried};
}

Result<std::string> Resources::text(std::string_view name) const
{
    const std::filesystem::path file = TRY(find(name, {".txt", ".json", ".csv"}));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    // This catches a file that did not open. An empty file still gives an empty string, because
    // inserting no characters sets the fail bit on `out`, not on `in`.
    if (!in.good() && !in.eof()) return Error{"cannot read asset: " + file.string()};
    return out.str();
}

Result<fs::path> Resources::picture(std::string_view name) const
{
    return find("pictures/" + std::string(name), {".png"});
}

// Extensions are tried in order, so the .ogg file wins when both exist.
Result<fs::path> Resources::sound(std::string_view name) const { return find(name, {".ogg", ".wav"}); }

Result<fs::path> Resources::font(std::string_view name) const { return find("fonts/" + std::string(name), {".ttf"}); }

}  // namespace platform
