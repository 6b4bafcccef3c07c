#pragma once
// Where the player's data lives: preferences and the device identifier.

#include <filesystem>
#include <string>

namespace platform {

class DataFolder {
public:
    // `--data-dir` when given (non-empty), else standard(). The folder is not created here.
    static std::filesystem::path resolve(const std::string& dataDirFlag);
    // The platform's place for the player's data: on the desktop $XDG_DATA_HOME/tessarion, else
    // $HOME/.local/share/tessarion, else ./tessarion-data as a last resort; in the browser the folder kept in
    // the browser's database (loaded before the program starts, DataFolder.pre.js).
    static std::filesystem::path standard();

    // The folder of this run: main sets it once the folder exists; current() asserts that it was set.
    static void use(std::filesystem::path folder);
    static const std::filesystem::path& current();
};

}  // namespace platform
