// The asynchronous GET client on libcurl's multi interface, advanced by poll() once per frame.
#include "platform/HttpClient.h"

#include <map>

#include "platform/CurlRequest.h"
#include "platform/HttpCompletions.h"
#include "base/Verify.h"

namespace platform {

struct HttpClient::Impl {
    std::chrono::milliseconds timeout{HttpClient::kDefaultTimeout};
    std::size_t maxBody = 0;
    std::string caFile;
    CURLM* multi = nullptr;
    RequestId lastId = 0;
    std::map<RequestId, std::unique_ptr<CurlRequest>> running;
    HttpCompletions completions;

    void detach(CurlRequest& request) { Curl::get().multi_remove_handle(multi, request.handle()); }
};

HttpClient::HttpClient(std::chrono::milliseconds timeout, std::size_t maxBody) : impl_(std::make_unique<Impl>())
{
    impl_->timeout = timeout;
    impl_->maxBody = maxBody;
    impl_->multi = Curl::get().multi_init();
    VERIFY(impl_->multi != nullptr, "curl_multi_init failed (out of memory)");
    enlist();
}

HttpClient::~HttpClient()
{
    delist();
    for (auto& [id, request] : impl_->running) impl_->detach(*request);
    impl_->running.clear();
    Curl::get().multi_cleanup(impl_->multi);
}

std::future<void> HttpClient::loadLibraryAhead() { return Curl::loadAhead(); }

void HttpClient::setTrustedAuthorities(std::string caFile) { impl_->caFile = std::move(caFile); }

HttpClient::RequestId HttpClient::get(const std::string& url, Completion done)
{
    const RequestId id = ++impl_->lastId;
    impl_->completions.expect(id, std::move(done));
    auto request = std::make_unique<CurlRequest>(url, impl_->timeout, impl_->maxBody, impl_->caFile);
    const Curl& curl = Curl::get();
    curl.easy_setopt(request->handle(), CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    const CURLMcode added = curl.multi_add_handle(impl_->multi, request->handle());
    if (added != CURLM_OK) {
        // Reported through the completion like any other failure, never synchronously.
        HttpResponse response;
        response.error = HttpError::Network;
        response.message = curl.multi_strerror(added);
        impl_->completions.finish(id, std::move(response));
        return id;
    }
    impl_->running.emplace(id, std::move(request));
    return id;
}

void HttpClient::cancel(RequestId id)
{
    if (const auto it = impl_->running.find(id); it != impl_->running.end()) {
        impl_->detach(*it->second);
        impl_->running.erase(it);
    }
    impl_->completions.drop(id);
}

void HttpClient::abandon(RequestId id) { impl_->completions.abandon(id); }

void HttpClient::finishInFlight(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        poll();
        // Sleeps until a transfer has something to do (at most 20 ms), instead of spinning.
        Curl::get().multi_poll(impl_->multi, nullptr, 0, 20, nullptr);
    }
}

void HttpClient::poll()
{
    if (!impl_->running.empty()) {
        const Curl& curl = Curl::get();
        int stillRunning = 0;
        curl.multi_perform(impl_->multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(impl_->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* tag = nullptr;
            curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &tag);
            const auto id = static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(tag));
            const auto it = impl_->running.find(id);
            VERIFY(it != impl_->running.end(), "curl finished a transfer this client does not know");
            const CURLcode code = message->data.result;
            impl_->detach(*it->second);
            impl_->completions.finish(id, it->second->finish(code));
            impl_->running.erase(it);
        }
    }
    // Completions may start or cancel requests. Only those finished before this point run now; one that
    // a completion starts and that fails at once runs in the next poll.
    impl_->completions.run();
}

std::size_t HttpClient::inFlight() const
{
    return impl_->completions.size();
}

}  // namespace platform
