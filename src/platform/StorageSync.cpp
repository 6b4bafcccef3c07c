// On the desktop a replaced file is on disk once AtomicFile has flushed it and its folder.
#include "platform/StorageSync.h"

namespace platform {

void StorageSync::written(const std::filesystem::path&) {}

}  // namespace platform
