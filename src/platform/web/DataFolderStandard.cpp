// In the browser the player's data is the folder that DataFolder.pre.js mounts over the browser's
// database and loads before the program starts.
#include "platform/DataFolder.h"

namespace platform {

std::filesystem::path DataFolder::standard() { return "/tessarion"; }

}  // namespace platform
