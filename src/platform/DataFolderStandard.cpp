// The desktop's place for the player's data, after the XDG base directory rules.
#include "platform/DataFolder.h"

#include <cstdlib>

namespace platform {

std::filesystem::path DataFolder::standard()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "tessarion";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "tessarion";
    return "tessarion-data";
}

}  // namespace platform
