// Opening links: store links mapped to their web page, web addresses given to the system's browser.
#include "platform/LinkOpener.h"

#include <memory>

#include "platform/BuildConfiguration.h"
#include "platform/SystemBrowser.h"

namespace platform {
namespace {

constexpr std::string_view kStorePrefix = "market://details?id=";

bool isWebAddress(std::string_view address)
{
    return address.starts_with("http://") || address.starts_with("https://");
}

// A package identifier is letters, digits, "_" and "." only; anything else is not a store link we map.
bool isPackageId(std::string_view id)
{
    if (id.empty()) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

LinkOpener& LinkOpener::shared()
{
    static LinkOpener opener("");
    // Picked up once the configuration is installed, whenever the first link comes.
    if (opener.storeWebPrefix_.empty() && BuildConfiguration::installed()) {
        opener.storeWebPrefix_ = BuildConfiguration::shared().plain("storeWebPrefix");
    }
    return opener;
}

std::string LinkOpener::desktopAddress(std::string_view link) const
{
    if (link.starts_with(kStorePrefix)) {
        const std::string_view id = link.substr(kStorePrefix.size());
        if (storeWebPrefix_.empty() || !isPackageId(id)) return {};
        return storeWebPrefix_ + std::string(id);
    }
    return isWebAddress(link) ? std::string(link) : std::string();
}

LinkResult LinkOpener::open(std::string_view link)
{
    const std::string address = desktopAddress(link);
    if (address.empty()) return LinkResult::NoHandler;
    if (mode_ == Mode::Record) {
        opened_.push_back(address);
        return LinkResult::Opened;
    }
    if (!SystemBrowser::open(address)) return LinkResult::NoHandler;
    opened_.push_back(address);
    return LinkResult::Opened;
}

}  // namespace platform
