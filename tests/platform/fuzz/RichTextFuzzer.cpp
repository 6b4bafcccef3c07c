// Fuzzes the label markup parser: labels show text from translations and from other players (names).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    const auto runs = platform::parseRichText(markup);
    std::string joined;
    for (const auto& run : runs) {
        // Runs are never empty, sizes are positive, and markup only ever removes text.
        if (run.text.empty() || (run.size && *run.size <= 0)) std::abort();
        joined += run.text;
    }
    if (joined.size() > size || joined != platform::stripRichText(markup)) std::abort();
    return 0;
}
