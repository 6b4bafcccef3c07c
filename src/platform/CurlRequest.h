#pragma once
// One libcurl GET transfer, shared by the asynchronous client and the blocking probe: the options they
// both set, the body buffer and the mapping of curl's outcome to an HttpResponse. Platform-internal.

#include "platform/Curl.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/HttpResponse.h"

namespace platform {

class CurlRequest {
public:
    // Sets up a GET of `url` that gives up after `timeout` and keeps at most `maxBody` body bytes
    // (0 = all). Only http and https are allowed, also for redirects. An https peer must show a certificate
    // for its host name from an authority in `caFile` (PEM), or in the system's store when it is empty.
    CurlRequest(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBody,
        const std::string& caFile = {});
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    CURL* handle() const { return easy_.get(); }
    // The response for curl's final code of this transfer.
    HttpResponse finish(CURLcode code);

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);

    std::unique_ptr<CURL, decltype(Curl::easy_cleanup)> easy_;
    std::string body_;
    std::size_t maxBody_ = 0;
    bool truncated_ = false;  // the body limit was reached and the transfer stopped on purpose
    char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
