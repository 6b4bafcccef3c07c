#pragma once
// MD5 digests as text, for request signatures.

#include <string>
#include <string_view>

namespace platform {

class Md5 {
public:
    // MD5 (RFC 1321) of the bytes of `utf8`, as 32 lower-case hexadecimal digits.
    static std::string hex(std::string_view utf8);
};

}  // namespace platform
