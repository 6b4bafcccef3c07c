#pragma once
// Hands a shared text to the system: the clipboard on the desktop; in the browser the share sheet where the
// browser has one (navigator.share), else the clipboard. Platform-internal: ShareSheet calls it.

#include <string>

#include "platform/ShareSheet.h"

namespace platform {

class SystemShare {
public:
    // Shared, CopiedToClipboard, or Unavailable when neither works here.
    static ShareResult put(const std::string& text);
};

}  // namespace platform
