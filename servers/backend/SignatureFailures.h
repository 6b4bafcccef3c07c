// Requests whose signature under the signing key does not match: counted for the metrics and logged at
// most once a minute. A steady stream of them usually means a game built with another key (bazaKljuc)
// than the backend's --key-file, which locks every player out.
#pragma once

#include <string_view>

namespace tessarion::backend {

// The refusal (HttpAnswer::refusal) on a "Greska" that tells the game its request's signature was refused.
inline constexpr std::string_view signatureRefusal = "signature";

class SignatureFailures {
public:
    // script: the request's script name (one of the backend's own, never text from the request).
    static void record(std::string_view script);
};

}  // namespace tessarion::backend
