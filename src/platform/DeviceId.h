#pragma once
// The device's unique identifier: created at random on first use and kept in the data folder.

#include <filesystem>
#include <string>

namespace platform {

class DeviceId {
public:
    static constexpr const char* kFileName = "device-id";

    // The identifier stored in `dataFolder`, creating it (32 lower-case hexadecimal digits from the
    // system's entropy source) when absent or unreadable. When the file cannot be written the new
    // identifier is still returned, and a warning says that it will not survive the run.
    static std::string get(const std::filesystem::path& dataFolder);
    // The identifier in DataFolder::current().
    static std::string get();
};

}  // namespace platform
