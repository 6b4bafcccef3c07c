// The preferences store: a JSON file of integer and string values, saved atomically.
#include "platform/Preferences.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace platform {
namespace {

constexpr const char* kFormat = "tessarion-preferences";
constexpr int kVersion = 1;

// The stamp has no colons or spaces, so it can go into a file name, and its fixed width makes
// names sort by time. Its 16 characters fit the buffer with room to spare.
std::string utcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// A function-local static is created on first use, so callers do not depend on the initialisation
// order of globals.
std::unique_ptr<Preferences>& sharedSlot()
{
    static std::unique_ptr<Preferences> slot;
    return slot;
}

}  // namespace

// Opens the default file only when nothing is installed. Call install() first to keep that file
// from being read; after install(nullptr) the next call creates a fresh store.
Preferences& Preferences::shared()
{
    if (!sharedSlot()) sharedSlot() = std::make_unique<Preferences>(DataFolder::current() / kFileName);
    return *sharedSlot();
}

// Destroys the previous store, so references obtained earlier from shared() must no longer be
// used.
void Preferences::install(std::unique_ptr<Preferences> preferences) { sharedSlot() = std::move(preferences); }

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { load(); }

// All or nothing: one unsuitable value rejects the whole text, and the caller never sees a partly
// filled map.
base::Result<Preferences::Values> Preferences::parse(std::string_view text)
{
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        return base::Error{"not JSON"};
    }
    // Every member is looked at with its type checked first: a foreign file must not make json throw.
    const auto member = [&doc](const char* name) { return doc.is_object() && doc.contains(name) ? &doc.at(name) : nullptr; };
    const nlohmann::json* format = member("format");
    const nlohmann::json* version = member("version");
    const nlohmann::json* stored = member("values");
    // Comparing json values of different types yields unequal instead of throwing, so a numeric
    // "format" simply fails here.
    if (format == nullptr || *format != kFormat || stored == nullptr || !stored->is_object()) {
        return base::Error{"not a preferences file"};
    }
    // A missing version is treated like a wrong one; only 1 is accepted.
    if (version == nullptr || *version != kVersion) {
        return base::Error{"unknown version"};
    }
    Values values;
    for (const auto& [key, value] : stored->items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
        } else {
            // Booleans, null, lists, objects and fractions such as 1.5 end here.
            return base::Error{"value of \"" + key + "\" is neither an int nor a string"};
        }
    }
    return values;
}

void Preferences::load()
{
    const std::optional<std::string> text = AtomicFile::read(file_);
    if (!text) return;  // no file yet: a fresh install

    base::Result<Values> loaded = parse(*text);
    if (loaded) {
        values_ = std::move(loaded.value());
        return;
    }
    const std::string& problem = loaded.error();

    // Keep the bad file for inspection; the game starts from defaults.
    std::filesystem::path aside = file_;
    aside += ".bad-" + utcStamp();
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        logLine(LogKind::Warning, "preferences " + file_.string() + " unreadable (" + problem + ") and could not be moved aside: " + ec.message() + "; starting with defaults");
        return;
    }
    movedAside_ = aside;
    logLine(LogKind::Warning, "preferences " + file_.string() + " unreadable (" + problem + "); moved to " + aside.string() + ", starting with defaults");
}

// No conversion takes place: a key holding the string "7" gives the fallback, just like an absent
// key.
int Preferences::getInt(std::string_view key, int fallback) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(fallback);
}

// Replaces an existing value even if it was a string. The change stays in memory until save().
void Preferences::setInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void Preferences::setString(std::string_view key, std::string_view value)
{
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Deleting an absent key does nothing.
void Preferences::deleteKey(std::string_view key)
{
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

base::Status Preferences::save()
{
    nlohmann::json values = nlohmann::json::object();
    for (const auto& entry : values_) {
        std::visit([&values, &entry](const auto& v) { values[entry.first] = v; }, entry.second);
    }
    const nlohmann::json doc = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(values)}};
    // Invalid UTF-8 in a value is replaced rather than failing the whole save.
    base::Status written = AtomicFile::write(file_, doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (!written) logLine(LogKind::Warning, "preferences not saved: " + written.error());
    return written;
}

}  // namespace platform
