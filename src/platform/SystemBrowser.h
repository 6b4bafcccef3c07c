#pragma once
// Hands a web address to the user's browser: xdg-open on the desktop, a new tab in the browser build.
// Platform-internal: LinkOpener calls it with addresses it has already checked.

#include <string>

namespace platform {

class SystemBrowser {
public:
    // False (after a one-line warning) when nothing took the address.
    static bool open(const std::string& address);
};

}  // namespace platform
