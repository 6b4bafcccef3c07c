// libcurl set-up and outcome mapping for one GET.
#include "platform/CurlRequest.h"

#include <cassert>

namespace platform {

CurlRequest::CurlRequest(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBody,
    const std::string& caFile)
    : easy_(Curl::get().easy_init(), Curl::get().easy_cleanup),
      maxBody_(maxBody)
{
    assert(easy_ && "curl_easy_init failed (out of memory)");
    CURL* h = easy_.get();
    const Curl& curl = Curl::get();
    curl.easy_setopt(h, CURLOPT_URL, url.c_str());
    curl.easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM games on the game's thread
    curl.easy_setopt(h, CURLOPT_USERAGENT, "tessarion");
    curl.easy_setopt(h, CURLOPT_ERRORBUFFER, error_);
    curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlRequest::onBody);
    curl.easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl.easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
}

std::size_t CurlRequest::onBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& request = *static_cast<CurlRequest*>(self);
    const std::size_t bytes = size * count;
    if (request.maxBody_ == 0) {
        request.body_.append(data, bytes);
        return bytes;
    }
    // body_ stays below maxBody_ until the stop. With a limit of 10, 8 bytes stored and 5
    // arriving, room is 2: two bytes are added and 2 is returned, which is short of 5.
    const std::size_t room = request.maxBody_ - request.body_.size();
    request.body_.append(data, std::min(room, bytes));
    if (request.body_.size() < request.maxBody_) return bytes;
    // Enough bytes: returning a short count makes curl stop the transfer.
    request.truncated_ = true;
    // When the data fills the room exactly, returning room would look like success, so 0 is
    // returned.
    return bytes == room ? 0 : room;
}

HttpResponse CurlRequest::finish(CURLcode code)
{
    HttpResponse response;
    long status = 0;
    const Curl& curl = Curl::get();
    curl.easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    response.body = std::move(body_);
    curl_header* refusal = nullptr;
    if (curl.easy_header(easy_.get(), "X-Tessarion-Refused", 0, CURLH_HEADER, -1, &refusal) == CURLHE_OK)
        response.refusal = refusal->value;
    if (code == CURLE_WRITE_ERROR && truncated_) code = CURLE_OK;
    if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = HttpError::TimedOut;
        response.message = error_[0] != '\0' ? error_ : "timed out";
    } else if (code != CURLE_OK) {
        response.error = HttpError::Network;
        response.message = error_[0] != '\0' ? error_ : curl.easy_strerror(code);
    } else if (status < 200 || status > 299) {
        response.error = HttpError::Status;
        response.message = "HTTP status " + std::to_string(status);
    }
    return response;
}

}  // namespace platform
