// libFuzzer target: the hub server's frame parser on arbitrary streams split at arbitrary points.
#include "hub/FrameParser.h"

#include "hub/HubPoruke.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessarion::hubserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A small cap reaches the too-long paths with short inputs.
    constexpr std::size_t cap = 64;
    if (size == 0)
        return 0;
    // The first byte chooses the read size, so frames and markers are split in every way.
    std::size_t chunk = data[0] % 16 + 1;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    FrameParser parser(cap);
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        FrameError error = parser.feed(stream.substr(at, chunk), [&](FrameKind, std::string_view body) {
            if (body.size() > cap || body.find(HubPoruke::porukaPocetak) != std::string_view::npos ||
                body.find(HubPoruke::pretplataPocetak) != std::string_view::npos)
                std::abort();
            return true;
        });
        if (error != FrameError::None)
            break;
        // An incomplete frame never holds more than the cap plus both markers.
        if (parser.buffered() > cap + HubPoruke::porukaPocetak.size() + HubPoruke::pretplataKraj.size())
            std::abort();
    }
    return 0;
}
