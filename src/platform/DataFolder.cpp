// Resolves the player's data folder from the flag and the XDG environment.
#include "platform/DataFolder.h"

#include <cassert>
#include <cstdlib>

namespace platform {
namespace {

std::filesystem::path& currentFolder()
{
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void DataFolder::use(std::filesystem::path folder) { currentFolder() = std::move(folder); }

const std::filesystem::path& DataFolder::current()
{
    assert(!currentFolder().empty() && "DataFolder::use() must run at start-up before the data folder is needed");
    return currentFolder();
}

std::filesystem::path DataFolder::resolve(const std::string& dataDirFlag)
{
    if (!dataDirFlag.empty()) return dataDirFlag;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "tessarion";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "tessarion";
    return "tessarion-data";
}

}  // namespace platform
