#pragma once
// Bytes as lower-case hexadecimal text, two digits a byte: the form our digests travel in.

#include <cstddef>
#include <string>

namespace platform {

inline std::string hexText(const unsigned char* bytes, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(2 * size, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace platform
