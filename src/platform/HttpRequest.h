#pragma once
// One GET that a routine awaits without blocking frames:
//
//   auto request = platform::HttpRequest::start(url);   // sent at once
//   co_await *request;                                  // resumes in the frame the answer is complete
//   if (request->response().failed()) ...
//
// Keep the request as a local of the routine: when the routine is destroyed before the answer (its
// component was hidden or its screen unloaded) the request still goes on to the server, driven by the
// engine's frames, and its answer is dropped.

#include <memory>
#include <optional>
#include <string>

#include "platform/AsyncOperation.h"
#include "platform/HttpClient.h"
#include "platform/HttpResponse.h"

namespace platform {

class HttpRequest : public AsyncOperation {
public:
    // Starts a GET on `client` (the shared client unless given).
    static std::unique_ptr<HttpRequest> start(const std::string& url, HttpClient& client = HttpClient::shared());
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() override;

    // Advances the client's transfers (once per frame from the routine that waits) and reports whether
    // the answer is complete.
    bool poll() override;
    bool done() const { return response_.has_value(); }
    // The answer; only once done().
    const HttpResponse& response() const;

private:
    explicit HttpRequest(HttpClient& client) : client_(client) {}

    HttpClient& client_;
    HttpClient::RequestId id_ = 0;
    std::optional<HttpResponse> response_;
};

}  // namespace platform
