// A random device identifier, kept in the data folder.
#include "platform/DeviceId.h"

#include <cstdlib>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/SecureRandom.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Accepts exactly the form get() writes: 32 characters, digits or lower-case a to f. An upper-case
// digit makes the whole identifier malformed.
bool wellFormed(std::string_view id)
{
    if (id.size() != 32) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::string DeviceId::get(const std::filesystem::path& dataFolder)
{
    const std::filesystem::path file = dataFolder / kFileName;
    if (std::optional<std::string> stored = AtomicFile::read(file)) {
        while (!stored->empty() && (stored->back() == '\n' || stored->back() == '\r')) stored->pop_back();
        if (wellFormed(*stored)) return *stored;
        logLine(LogKind::Warning, "device identifier in " + file.string() + " is malformed; making a new one");
    }
    const std::string id = SecureRandom::hex(16);
    if (const base::Status written = AtomicFile::write(file, id + "\n"); !written)
        logLine(LogKind::Warning, "device identifier not stored, it lasts for this run only: " + written.error());
    return id;
}

std::string DeviceId::get() { return get(DataFolder::current()); }

}  // namespace platform
