// The player's data folder of this run: the flag, or the platform's place.
#include "platform/DataFolder.h"

#include <cassert>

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
    return dataDirFlag.empty() ? standard() : std::filesystem::path(dataDirFlag);
}

}  // namespace platform
