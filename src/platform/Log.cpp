// Writes the services' warning lines to standard error.
#include "platform/ServiceLog.h"

#include <cstdio>

namespace platform {

void logServiceWarning(std::string_view text)
{
    std::fprintf(stderr, "tessarion: warning: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace platform
