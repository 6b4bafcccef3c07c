#pragma once
// Opens links with the system's handler. A "market://details?id=X" store link becomes the store's web
// page for X on desktop and in the browser (the prefix is the build setting storeWebPrefix). Only http and
// https addresses are handed on (SystemBrowser: xdg-open on the desktop, a new tab in the browser).

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LinkResult {
    Opened,     // handed to the system's handler
    NoHandler,  // nothing here can open it (unknown scheme, no handler program, no store mapping)
};

class LinkOpener {
public:
    enum class Mode {
        System,  // start the handler
        Record,  // only remember the links (tests, headless runs)
    };

    explicit LinkOpener(std::string storeWebPrefix, Mode mode = Mode::System)
        : storeWebPrefix_(std::move(storeWebPrefix)),
          mode_(mode) {}

    // The opener game code uses: the store prefix of the installed build configuration (none before it is
    // installed), System mode.
    static LinkOpener& shared();

    // The address a link opens on this platform, or empty when it cannot be opened here.
    std::string desktopAddress(std::string_view link) const;
    // Opens `link`; in Record mode it is only added to opened().
    LinkResult open(std::string_view link);

    void setMode(Mode mode) { mode_ = mode; }
    // The addresses handed on so far (after mapping), in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::string storeWebPrefix_;
    Mode mode_;
    std::vector<std::string> opened_;
};

}  // namespace platform
