#pragma once
// Sharing a text. On Android this is the system share sheet; in a browser that has one, the browser's
// share sheet; elsewhere the text goes to the clipboard and a short notice says so.

#include <string>
#include <string_view>

namespace platform {

class Engine;

enum class ShareResult {
    Shared,             // a share sheet took it
    CopiedToClipboard,  // on the clipboard, notice shown
    Unavailable,        // no clipboard (no video, headless): only remembered in lastText()
};

class ShareSheet {
public:
    // How long the desktop notice stays.
    static constexpr double kNoticeSeconds = 2.0;

    // Shares `text`. On desktop shows `notice` at the bottom of the screen for kNoticeSeconds.
    static ShareResult share(Engine& engine, std::string_view text, std::string_view notice = "Copied to the clipboard");
    // The text last given to share() in this process.
    static const std::string& lastText();
};

}  // namespace platform
