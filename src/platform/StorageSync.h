#pragma once
// Makes a file that was just replaced durable where the file system alone does not: in the browser the
// data folder lives in memory and is copied to the browser's database after each write; on the desktop the
// write's own flushes already did it.

#include <filesystem>

namespace platform {

class StorageSync {
public:
    // `file` was replaced (AtomicFile::write) or renamed.
    static void written(const std::filesystem::path& file);
};

}  // namespace platform
