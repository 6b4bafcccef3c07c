#pragma once
// The asynchronous HTTP GET client: many requests in flight, driven once per frame on the main thread.
//
// poll() advances every transfer without blocking and runs the completion of each finished request,
// in the order they finished. Routines await an HttpRequest (HttpRequest.h), which polls the client
// from the frame loop; code that starts requests with get() outside a routine calls poll() once per
// frame itself (a component's update()).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/HttpResponse.h"

namespace platform {

class HttpClient {
public:
    // No request waits longer than this for its whole answer: a dead server must not leave a routine
    // waiting for ever.
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    using RequestId = std::uint64_t;
    using Completion = std::function<void(HttpResponse)>;

    explicit HttpClient(std::chrono::milliseconds timeout = kDefaultTimeout);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();  // cancels what is still in flight, without running completions

    // The client the game's frame loop polls.
    static HttpClient& shared();

    // Starts a GET; `done` runs inside a later poll() with the response. Never runs `done` synchronously.
    RequestId get(const std::string& url, Completion done);
    // Drops a request: its completion never runs. Unknown or finished ids are ignored.
    void cancel(RequestId id);
    // Advances transfers and runs the completions of those that finished. Does not block.
    void poll();
    // Requests started and not yet completed or cancelled.
    std::size_t inFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
