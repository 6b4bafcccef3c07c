// The asynchronous GET client on libcurl's multi interface, advanced by poll() once per frame.
#include "platform/HttpClient.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <vector>

#include "platform/CurlRequest.h"
#include "base/Verify.h"

namespace platform {
namespace {

// Every live client, for pollAll(). Main thread only, like the clients themselves.
std::vector<HttpClient*>& liveClients()
{
    static std::vector<HttpClient*> clients;
    return clients;
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        std::unique_ptr<CurlRequest> request;
        Completion done;
    };
    struct Finished {
        RequestId id = 0;
        Completion done;
        HttpResponse response;
    };

    std::chrono::milliseconds timeout{HttpClient::kDefaultTimeout};
    std::size_t maxBody = 0;
    std::string caFile;
    CURLM* multi = nullptr;
    RequestId lastId = 0;
    std::map<RequestId, Transfer> running;
    // Completed transfers whose completions have not run yet; cancel() may still drop them.
    std::deque<Finished> finished;
    // While poll() runs completions: the ones of this pass still due (cancel() drops from it too).
    std::deque<Finished> due;

    void detach(Transfer& transfer) { Curl::get().multi_remove_handle(multi, transfer.request->handle()); }
};

HttpClient::HttpClient(std::chrono::milliseconds timeout, std::size_t maxBody) : impl_(std::make_unique<Impl>())
{
    impl_->timeout = timeout;
    impl_->maxBody = maxBody;
    impl_->multi = Curl::get().multi_init();
    VERIFY(impl_->multi != nullptr, "curl_multi_init failed (out of memory)");
    liveClients().push_back(this);
}

HttpClient::~HttpClient()
{
    std::erase(liveClients(), this);
    for (auto& [id, transfer] : impl_->running) impl_->detach(transfer);
    impl_->running.clear();
    Curl::get().multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::shared()
{
    static HttpClient client;
    return client;
}

std::future<void> HttpClient::loadLibraryAhead() { return Curl::loadAhead(); }

void HttpClient::setTrustedAuthorities(std::string caFile) { impl_->caFile = std::move(caFile); }

HttpClient::RequestId HttpClient::get(const std::string& url, Completion done)
{
    const RequestId id = ++impl_->lastId;
    auto request = std::make_unique<CurlRequest>(url, impl_->timeout, impl_->maxBody, impl_->caFile);
    const Curl& curl = Curl::get();
    curl.easy_setopt(request->handle(), CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    const CURLMcode added = curl.multi_add_handle(impl_->multi, request->handle());
    if (added != CURLM_OK) {
        // Reported through the completion like any other failure, never synchronously.
        HttpResponse response;
        response.error = HttpError::Network;
        response.message = curl.multi_strerror(added);
        impl_->finished.push_back({id, std::move(done), std::move(response)});
        return id;
    }
    impl_->running.emplace(id, Impl::Transfer{std::move(request), std::move(done)});
    return id;
}

void HttpClient::cancel(RequestId id)
{
    if (const auto it = impl_->running.find(id); it != impl_->running.end()) {
        impl_->detach(it->second);
        impl_->running.erase(it);
        return;
    }
    const auto matches = [id](const Impl::Finished& f) { return f.id == id; };
    std::erase_if(impl_->finished, matches);
    std::erase_if(impl_->due, matches);
}

void HttpClient::abandon(RequestId id)
{
    if (const auto it = impl_->running.find(id); it != impl_->running.end()) {
        it->second.done = nullptr;
        return;
    }
    const auto matches = [id](const Impl::Finished& f) { return f.id == id; };
    std::erase_if(impl_->finished, matches);
    std::erase_if(impl_->due, matches);
}

void HttpClient::pollAll()
{
    // A copy: a completion may create or destroy a client.
    const std::vector<HttpClient*> clients = liveClients();
    for (HttpClient* client : clients)
        if (std::ranges::find(liveClients(), client) != liveClients().end() && client->inFlight() > 0) client->poll();
}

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
            impl_->detach(it->second);
            HttpResponse response = it->second.request->finish(code);
            impl_->finished.push_back({id, std::move(it->second.done), std::move(response)});
            impl_->running.erase(it);
        }
    }
    // Completions may start or cancel requests. Only those finished before this point run now; one that
    // a completion starts and that fails at once runs in the next poll.
    impl_->due.insert(impl_->due.end(), std::make_move_iterator(impl_->finished.begin()),
        std::make_move_iterator(impl_->finished.end()));
    impl_->finished.clear();
    while (!impl_->due.empty()) {
        Impl::Finished next = std::move(impl_->due.front());
        impl_->due.pop_front();
        if (next.done) next.done(std::move(next.response));
    }
}

std::size_t HttpClient::inFlight() const
{
    return impl_->running.size() + impl_->finished.size() + impl_->due.size();
}

}  // namespace platform
