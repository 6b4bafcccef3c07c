// Where a benchmark run from its build folder finds the assets and the programs it starts.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace bench {

// $TESSARION_ASSETS, else the source tree's assets folder the benchmark was built from.
inline std::filesystem::path AssetsFolder()
{
    const char* env = std::getenv("TESSARION_ASSETS");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(TESSARION_ASSETS_DIR);
}

// $TESSARION_BIN, else <build>/bin: the game and the servers beside the benchmark's own <build>/bench.
inline std::filesystem::path ProgramsFolder()
{
    if (const char* env = std::getenv("TESSARION_BIN"); env && *env) return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "bin";
}

}  // namespace bench
