// In the browser a link opens in a new tab. The frame that handles a tap runs within the browser's
// allowance for pop-ups after a user's gesture (a few seconds), so the tab is not blocked.
#include "platform/SystemBrowser.h"

#include <emscripten/emscripten.h>

#include "platform/Log.h"

namespace {

// clang-format off
EM_JS(int, tessarionOpenTab, (const char* address), {
    try {
        // With "noopener" the browser gives null even for a tab it opened; only an exception means no.
        window.open(UTF8ToString(address), "_blank", "noopener");
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace platform {

bool SystemBrowser::open(const std::string& address)
{
    if (tessarionOpenTab(address.c_str()) != 0) return true;
    logLine(LogKind::Warning, "the browser did not open " + address);
    return false;
}

}  // namespace platform
