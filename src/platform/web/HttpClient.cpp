// The asynchronous GET client in the browser, on emscripten's fetch (the browser's XMLHttpRequest): the
// browser runs the transfers between frames and poll() hands their answers to the completions.
//
// A fetch is closed only once the browser has finished it: closing one in flight frees its record while the
// browser still writes its answer there later. A request that is cancelled, timed out or outlived by its
// client is let go instead: its answer is dropped when it comes, and the browser's own time-out (a little
// longer than the client's) bounds how long that can take.
#include "platform/HttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/HttpCompletions.h"

namespace platform {
namespace {

// The browser's extra time beyond the client's own time-out before it ends a transfer let go of.
constexpr unsigned long kBrowserGraceMs = 5000;

// The value of the response header `name` (any case), or empty.
std::string headerValue(emscripten_fetch_t* fetch, std::string_view name)
{
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return {};
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    std::size_t at = 0;
    while (at < headers.size()) {
        std::size_t end = headers.find('\n', at);
        if (end == std::string::npos) end = headers.size();
        std::string_view line(headers.data() + at, end - at);
        at = end + 1;
        const std::size_t colon = line.find(':');
        if (colon != name.size()) continue;
        const bool same = std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (!same) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\0')) value.remove_suffix(1);
        return std::string(value);
    }
    return {};
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        emscripten_fetch_t* fetch = nullptr;
        double deadline = 0;  // emscripten_get_now() milliseconds
    };

    std::chrono::milliseconds timeout{HttpClient::kDefaultTimeout};
    std::size_t maxBody = 0;
    RequestId lastId = 0;
    std::map<RequestId, Transfer> running;
    HttpCompletions completions;

    // The browser finished a transfer this client still waits for (success, error status, network
    // failure): its answer waits for poll().
    void complete(RequestId id, emscripten_fetch_t* fetch)
    {
        const auto it = running.find(id);
        if (it == running.end()) return;
        HttpResponse response;
        response.status = fetch->status;
        if (fetch->data != nullptr && fetch->numBytes > 0) {
            std::size_t bytes = static_cast<std::size_t>(fetch->numBytes);
            if (maxBody > 0) bytes = std::min(bytes, maxBody);
            response.body.assign(fetch->data, bytes);
        }
        response.refusal = headerValue(fetch, "X-Tessarion-Refused");
        if (fetch->status == 0) {
            // The browser tells a script nothing more about a refused, unresolved or cross-origin request.
            response.error = HttpError::Network;
            response.message = "no answer from the server";
        } else if (fetch->status < 200 || fetch->status > 299) {
            response.error = HttpError::Status;
            response.message = "HTTP status " + std::to_string(fetch->status);
        }
        completions.finish(id, std::move(response));
        running.erase(it);
    }
};

namespace {

// Who waits for each fetch in flight (the client's request); a fetch let go of has no entry.
using Waiter = std::function<void(emscripten_fetch_t*)>;
std::map<emscripten_fetch_t*, Waiter>& waiters()
{
    static std::map<emscripten_fetch_t*, Waiter> all;
    return all;
}
// Inside get(): the request whose fetch is being started, for a failure the browser reports before
// emscripten_fetch returns.
Waiter starting;

void onFinished(emscripten_fetch_t* fetch)
{
    Waiter waiter = starting;
    if (const auto it = waiters().find(fetch); it != waiters().end()) {
        waiter = it->second;
        waiters().erase(it);
    }
    if (waiter) waiter(fetch);
    emscripten_fetch_close(fetch);
}

void letGo(emscripten_fetch_t* fetch) { waiters().erase(fetch); }

}  // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout, std::size_t maxBody) : impl_(std::make_unique<Impl>())
{
    impl_->timeout = timeout;
    impl_->maxBody = maxBody;
    enlist();
}

HttpClient::~HttpClient()
{
    delist();
    for (auto& [id, transfer] : impl_->running) letGo(transfer.fetch);
}

// The browser's HTTP is always there: nothing to load.
std::future<void> HttpClient::loadLibraryAhead()
{
    std::promise<void> ready;
    ready.set_value();
    return ready.get_future();
}

// The browser checks certificates against its own store; a page cannot name other authorities.
void HttpClient::setTrustedAuthorities(std::string) {}

HttpClient::RequestId HttpClient::get(const std::string& url, Completion done)
{
    const RequestId id = ++impl_->lastId;
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.onsuccess = &onFinished;
    attributes.onerror = &onFinished;
    // The client's own time-out (poll() checks it) tells a slow server from a network failure; the browser's
    // ends the transfer a little later, once the client has let go of it.
    attributes.timeoutMSecs = static_cast<unsigned long>(impl_->timeout.count()) + kBrowserGraceMs;
    impl_->completions.expect(id, std::move(done));
    Impl::Transfer& transfer = impl_->running[id];
    transfer.deadline = emscripten_get_now() + static_cast<double>(impl_->timeout.count());
    const Waiter waiter = [client = impl_.get(), id](emscripten_fetch_t* done) { client->complete(id, done); };
    starting = waiter;
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
    starting = nullptr;
    if (const auto it = impl_->running.find(id); it != impl_->running.end()) {
        it->second.fetch = fetch;
        waiters()[fetch] = waiter;
    }
    return id;
}

void HttpClient::cancel(RequestId id)
{
    if (const auto it = impl_->running.find(id); it != impl_->running.end()) {
        letGo(it->second.fetch);
        impl_->running.erase(it);
    }
    impl_->completions.drop(id);
}

void HttpClient::abandon(RequestId id) { impl_->completions.abandon(id); }

// A page cannot wait: the browser carries on with what is in flight while the page stays open.
void HttpClient::finishInFlight(std::chrono::milliseconds) { poll(); }

void HttpClient::poll()
{
    const double now = emscripten_get_now();
    for (auto it = impl_->running.begin(); it != impl_->running.end();) {
        if (now < it->second.deadline) {
            ++it;
            continue;
        }
        HttpResponse response;
        response.error = HttpError::TimedOut;
        response.message = "timed out after " + std::to_string(impl_->timeout.count()) + " ms";
        impl_->completions.finish(it->first, std::move(response));
        letGo(it->second.fetch);
        it = impl_->running.erase(it);
    }
    impl_->completions.run();
}

std::size_t HttpClient::inFlight() const
{
    return impl_->completions.size();
}

}  // namespace platform
