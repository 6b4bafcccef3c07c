// Request signatures: MD5 of the signed text followed by the signing key, as lower-case hex.
#pragma once

#include <string>
#include <string_view>

namespace tessarion::backend {

class Signature {
public:
    // The key must not be empty; it is kept only in this object and never logged.
    explicit Signature(std::string key);

    // MD5 of signedText + key, 32 lower-case hexadecimal digits.
    std::string sign(std::string_view signedText) const;

    // True when given is exactly sign(signedText). The comparison takes the same time wherever the
    // first difference lies, so a caller cannot guess a signature digit by digit.
    bool matches(std::string_view signedText, std::string_view given) const;

    // MD5 of text as 32 lower-case hexadecimal digits.
    static std::string md5Hex(std::string_view text);

private:
    std::string key_;
};

}  // namespace tessarion::backend
