#pragma once
// The asynchronous HTTP GET client: many requests in flight, driven once per frame on the main thread.
//
// poll() advances every transfer without blocking and runs the completion of each finished request,
// in the order they finished. The engine polls every live client once per frame (pollAll()), so a
// request goes on to the server even when nobody waits for it any more (abandon()); routines await an
// HttpRequest (HttpRequest.h), which polls its client too.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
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

    // Every answer's body is cut after `maxBody` bytes (0 = whole), and its transfer stops there.
    explicit HttpClient(std::chrono::milliseconds timeout = kDefaultTimeout, std::size_t maxBody = 0);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();  // cancels what is still in flight, without running completions

    // The client the game's frame loop polls.
    static HttpClient& shared();
    // Starts loading the HTTP library on a thread of its own, so that the first client finds it loaded
    // (without this the first client loads it). The game calls it first thing and keeps the answer until it
    // returns: dropping it waits for the loading, which must be over before the program exits.
    [[nodiscard]] static std::future<void> loadLibraryAhead();

    // https peers of later requests must show a certificate from an authority in this PEM file (a test or
    // development authority); empty (the default) means the system's store.
    void setTrustedAuthorities(std::string caFile);

    // Starts a GET; `done` runs inside a later poll() with the response. Never runs `done` synchronously.
    RequestId get(const std::string& url, Completion done);
    // Drops a request: the transfer stops and its completion never runs. Unknown or finished ids are ignored.
    void cancel(RequestId id);
    // Lets a request go on without its completion: the server still gets it, the answer is dropped.
    // Unknown or finished ids are ignored.
    void abandon(RequestId id);
    // Advances transfers and runs the completions of those that finished. Does not block.
    void poll();
    // Requests started and not yet completed or cancelled.
    std::size_t inFlight() const;
    // Polls every client that has requests in flight; the engine calls it once per frame.
    static void pollAll();
    // Blocks while requests are in flight, polling them, for at most `limit`: at quit, so that a save
    // fired in the last frames still reaches the server. Returns at once when nothing is in flight.
    void finishInFlight(std::chrono::milliseconds limit);

private:
    struct Impl;
    // Joins and leaves the clients pollAll() goes through (HttpClientCommon.cpp, in every build).
    void enlist();
    void delist();

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
