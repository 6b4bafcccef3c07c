#pragma once
// Whole-file reads and crash-safe whole-file writes for small state files (preferences, device identifier).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace platform {

class AtomicFile {
public:
    // Replaces `file` with `content` so that a crash or power loss at any moment leaves either the old or
    // the new file: the bytes go to a fresh temporary file in the same folder, which is flushed to disk and
    // renamed over `file`; then the folder itself is flushed (in the browser, the folder is then copied to
    // the browser's database: StorageSync). Creates missing parent folders.
    // On failure the error is a one-line description (the old file stays).
    static base::Status write(const std::filesystem::path& file, std::string_view content);

    // The whole file, or nothing when it does not exist, is not a regular file or cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& file);
};

}  // namespace platform
