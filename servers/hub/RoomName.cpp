// Unguessable room texts from getrandom(2).
#include "RoomName.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>

namespace tessarion::hubserver {

// Fills 16 bytes from the kernel, retrying when a signal interrupts and continuing after a short
// read, then writes each byte as two lowercase hex digits.
std::string newRoomName()
{
    std::array<std::uint8_t, 16> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, since it would make no progress and loop forever.
        if (n <= 0) {
            std::fputs("getrandom failed: no randomness for room names\n", stderr);
            std::abort();
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string room;
    room.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0xa7 gives "a", then "7".
        room += hex[b >> 4];
        room += hex[b & 15];
    }
    return room;
}

}  // namespace tessarion::hubserver
