// libFuzzer target: the hub's WebSocket frame decoding on arbitrary client bytes split at arbitrary points,
// and the answers to the pings it finds.
#include "hub/WebSocketFrames.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tessarion::hubserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the read size, so headers, masks and payloads are split in every way.
    const std::size_t chunk = data[0] % 32 + 1;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    WebSocketFrames frames;
    std::size_t carried = 0;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        std::string read = bytes.substr(at, chunk);
        WebSocketFrames::Decoded decoded = frames.decode(read);
        if (decoded.bytes > read.size())
            std::abort();
        carried += decoded.bytes;
        if (decoded.error != WebSocketFrames::Error::None)
            break;
        // Everything decoded is written at once, as by a connection whose peer keeps up.
        std::string_view prefix = frames.prefix(decoded.bytes);
        const std::size_t message = frames.messageLeft();
        if (message != decoded.bytes || (decoded.bytes > 0 && prefix.size() < 2))
            std::abort();
        frames.written(prefix.size(), message);
        if (frames.controlWaiting() && !frames.prefix(0).empty())
            frames.written(frames.prefix(0).size(), 0);
        if (frames.controlWaiting())
            std::abort();
    }
    return carried <= bytes.size() ? 0 : (std::abort(), 0);
}
