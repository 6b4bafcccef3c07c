// The blocking GET: one easy transfer on the calling thread.
#include "platform/BlockingHttpClient.h"

#include "platform/CurlRequest.h"

namespace platform {

HttpResponse BlockingHttpClient::get(const std::string& url, const Options& options)
{
    CurlRequest request(url, options.timeout, options.maxBody);
    return request.finish(Curl::get().easy_perform(request.handle()));
}

}  // namespace platform
