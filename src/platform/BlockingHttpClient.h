#pragma once
// A blocking HTTP GET with a short time-out, for the connectivity probe.

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/HttpResponse.h"

namespace platform {

class BlockingHttpClient {
public:
    struct Options {
        std::chrono::milliseconds timeout{5000};  // whole request, connect included
        std::size_t maxBody = 0;                  // keep at most this many body bytes (0 = all); the
                                                  // transfer stops once they have arrived
    };

    // Sends a GET to `url` (redirects followed) and waits for the answer on the calling thread.
    // Never throws; every failure is described by the result.
    static HttpResponse get(const std::string& url, const Options& options);
    static HttpResponse get(const std::string& url) { return get(url, Options{}); }
};

}  // namespace platform
