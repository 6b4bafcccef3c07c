// Fuzz target: any bytes as a preferences file must parse or be rejected, never crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto values = platform::Preferences::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!values && values.error().empty()) __builtin_trap();  // a rejection always says why
    return 0;
}
