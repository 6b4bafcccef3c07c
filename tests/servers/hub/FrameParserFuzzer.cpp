// libFuzzer target: the hub server's frame parser on arbitrary streams split at arbitrary points.
#include "hub/FrameParser.h"

#include "hub/HubPoruke.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessarion::hubserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the cap: a small one reaches the too-long paths with short inputs, the real
    // one (64 KiB, with inputs up to the maximum length in hub_frame_fuzzer.options) its boundaries. It
    // also chooses the read size, so frames and markers are split in every way.
    const bool realCap = (data[0] & 0x80) != 0;
    const std::size_t cap = realCap ? FrameParser::defaultMaxBody : 64;
    std::size_t chunk = (data[0] % 16 + 1) * ((data[0] & 0x40) != 0 ? 1024 : 1);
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
