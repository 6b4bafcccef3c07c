// A GET awaited by a routine: a thin AsyncOperation over the HTTP client.
#include "platform/HttpRequest.h"
#include "base/Verify.h"

namespace platform {

std::unique_ptr<HttpRequest> HttpRequest::start(const std::string& url, HttpClient& client)
{
    std::unique_ptr<HttpRequest> request(new HttpRequest(client));
    HttpRequest* self = request.get();
    // The completion only runs while the request exists: the destructor abandons it.
    self->id_ = client.get(url, [self](HttpResponse response) { self->response_ = std::move(response); });
    return request;
}

HttpRequest::~HttpRequest()
{
    // A request that was started reaches the server even when its owner is gone; only the answer is lost.
    if (!done()) client_.abandon(id_);
}

bool HttpRequest::poll()
{
    if (!done()) client_.poll();
    return done();
}

const HttpResponse& HttpRequest::response() const
{
    VERIFY(done(), "HttpRequest::response() before the request finished");
    return *response_;
}

}  // namespace platform
