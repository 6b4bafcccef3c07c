// Sharing in the browser: its share sheet where it has one (phones), else the clipboard. Both answer
// later (promises); a refusal then is only logged in the page's console.
#include "platform/SystemShare.h"

#include <emscripten/emscripten.h>

namespace {

// 2: handed to the share sheet; 1: being copied to the clipboard; 0: neither exists here.
// clang-format off
EM_JS(int, tessarionShare, (const char* utf8), {
    var text = UTF8ToString(utf8);
    if (navigator.share) {
        navigator.share({text : text}).catch(function(error) { console.warn("tessarion: sharing: " + error); });
        return 2;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function(error) { console.warn("tessarion: clipboard: " + error); });
        return 1;
    }
    return 0;
});
// clang-format on

}  // namespace

namespace platform {

ShareResult SystemShare::put(const std::string& text)
{
    switch (tessarionShare(text.c_str())) {
        case 2: return ShareResult::Shared;
        case 1: return ShareResult::CopiedToClipboard;
        default: return ShareResult::Unavailable;
    }
}

}  // namespace platform
