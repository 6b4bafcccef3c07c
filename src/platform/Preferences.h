#pragma once
// The persistent key-value preferences store: integer and string values by key, saved explicitly.
//
// One JSON file in the player's data folder. Changes live in memory until save(), which replaces the file
// atomically. A file that cannot be read as a preferences file is moved aside (never deleted) with a
// warning, and the store starts empty so the game falls back to its defaults.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "base/Result.h"

namespace platform {

class Preferences {
public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // The file name used inside the data folder.
    static constexpr const char* kFileName = "preferences.json";

    // Loads `file` (a missing file is an empty store). A corrupt or foreign file is renamed to
    // "<file>.bad-<UTC time>" and reported with one warning line; the store then starts empty.
    explicit Preferences(std::filesystem::path file);

    // The store the game uses: the file in DataFolder::current(), opened on first use, unless one was
    // installed (tests install one over a folder of their own).
    static Preferences& shared();
    static void install(std::unique_ptr<Preferences> preferences);

    // The stored integer, or `fallback` when the key is absent or holds a string.
    int getInt(std::string_view key, int fallback = 0) const;
    // The stored string, or `fallback` when the key is absent or holds an integer.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    // Removes the key; nothing happens when it is absent.
    void deleteKey(std::string_view key);

    // Writes every value to disk atomically. Fails (and logs one warning) when the file could not be
    // written; the previous file is then unchanged and the values stay in memory.
    base::Status save();

    // Reads the text of a preferences file; the error says why when it is not one.
    static base::Result<Values> parse(std::string_view text);

    const std::filesystem::path& file() const { return file_; }
    // Where a bad file was moved at load, or empty when the load was clean.
    const std::filesystem::path& movedAside() const { return movedAside_; }

private:
    void load();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    Values values_;
};

}  // namespace platform
