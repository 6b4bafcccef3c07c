// HTTP clients, asynchronous and blocking, against a small server on loopback.
#include "platform/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/BlockingHttpClient.h"
#include "platform/HttpRequest.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "support/FreePort.h"
#include "support/Eventually.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// The page the connectivity probe looks at: the marker sits inside the first 80 characters.
const std::string kProbePage =
    R"(<!doctype html><html itemscope="" itemtype="http://schema.org/WebPage" lang="en"><head>)" +
    std::string(5000, ' ') + "</head></html>";

class LoopbackServer {
public:
    LoopbackServer()
    {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("OK", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("Greska", "text/plain");
        });
        server_.Get("/probe", [](const httplib::Request&, httplib::Response& r) { r.set_content(kProbePage, "text/html"); });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
        server_.Get("/echo", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_param_value("ID"), "text/plain");
        });
        // Answers only once released (or after five seconds, so a failing test still ends).
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            ++slowRequests_;
            const auto until = std::chrono::steady_clock::now() + 5s;
            while (!release_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
            r.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        if (!testsupport::eventually([this] { return server_.is_running(); }, 5s))
            ADD_FAILURE() << "the loopback server did not start within 5 s";
    }
    ~LoopbackServer()
    {
        release_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void release() { release_ = true; }
    // How many requests for /slow arrived.
    int slowRequests() const { return slowRequests_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> release_{false};
    std::atomic<int> slowRequests_{0};
    std::thread thread_;
};

// A loopback port on which nobody listens: bound for a moment to learn a free number, then closed.
std::string refusedUrl()
{
    return "http://127.0.0.1:" + std::to_string(testsupport::freeLoopbackPort()) + "/";
}

// Polls like the frame loop does until `done` holds; false after the deadline.
template <typename Done>
bool pollFrames(HttpClient& client, Done done, int& frames, std::chrono::milliseconds deadline = 5s)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    // The condition is tested before the first poll, so one that already holds returns true with
    // no frame counted.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        client.poll();
        // Added to the caller's counter and not reset, which lets a test pass the same counter
        // through two waits and compare.
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(HttpClient, ResultsOfOkErrorStatusAndRefused)
{
    LoopbackServer server;
    const std::string refused = refusedUrl();
    // Expected outcome per address. /moved ends as 200 with the body of /ok, so the redirect has
    // to be followed. The escapes in /echo are decoded by the server, %20 to a space and %C4%8D to
    // the two UTF-8 bytes of č. An error status keeps the server's body, while a refused
    // connection and an unsupported scheme give status 0 and no body.
    const struct {
        std::string url;
        HttpError error;
        long status;
        const char* body;
    } cases[] = {
        {server.url("/ok"), HttpError::None, 200, "OK"},
        {server.url("/moved"), HttpError::None, 200, "OK"},
        {server.url("/echo?ID=Slon%20%C4%8D"), HttpError::None, 200, "Slon č"},
        {server.url("/missing"), HttpError::Status, 404, "Greska"},
        {refused, HttpError::Network, 0, ""},
        {"ftp://127.0.0.1/file", HttpError::Network, 0, ""},
    };
    HttpClient client;
    // Sized before any request starts, because the callbacks hold a reference to it and write by
    // index; the answers may then arrive in any order.
    std::vector<std::optional<HttpResponse>> results(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        client.get(cases[i].url, [&results, i](HttpResponse r) { results[i] = std::move(r); });
    }
    // All six count as in flight, the ftp address and the refused port included: a failure is not
    // reported from inside get() but by a later poll.
    EXPECT_EQ(client.inFlight(), std::size(cases));
    int frames = 0;
    ASSERT_TRUE(pollFrames(
        client, [&] { return client.inFlight() == 0; }, frames));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(results[i].has_value());
        EXPECT_EQ(results[i]->error, cases[i].error);
        EXPECT_EQ(results[i]->status, cases[i].status);
        EXPECT_EQ(results[i]->body, cases[i].body);
        // Checks both directions: a failed response carries a message and a successful one carries
        // none.
        EXPECT_EQ(results[i]->failed(), !results[i]->message.empty());
    }
}

TEST(HttpClient, TwoRequestsInFlightCompleteIndependentlyWhileFramesGoOn)
{
    LoopbackServer server;
    HttpClient client;
    std::optional<HttpResponse> slow;
    std::optional<HttpResponse> fast;
    // The slow request is started first on purpose: if requests were queued one behind another,
    // the fast one could not finish before release().
    client.get(server.url("/slow"), [&](HttpResponse r) { slow = std::move(r); });
    client.get(server.url("/ok"), [&](HttpResponse r) { fast = std::move(r); });
    int frames = 0;
    ASSERT_TRUE(pollFrames(
        client, [&] { return fast.has_value(); }, frames));
    EXPECT_FALSE(slow.has_value());
    EXPECT_EQ(client.inFlight(), 1u);
    // The slow answer can only be stored by a later poll, so the second wait has to add at least
    // one frame to this number.
    const int framesBefore = frames;
    server.release();
    ASSERT_TRUE(pollFrames(
        client, [&] { return slow.has_value(); }, frames));
    EXPECT_GT(frames, framesBefore);
    EXPECT_EQ(slow->body, "late");
    EXPECT_EQ(fast->body, "OK");
}

TEST(HttpClient, OverallTimeOutEndsAHangingRequest)
{
    LoopbackServer server;
    // The server would hold /slow for up to five seconds, so a result within this limit of 200 ms
    // can only come from the client's own time-out.
    HttpClient client(200ms);
    std::optional<HttpResponse> result;
    client.get(server.url("/slow"), [&](HttpResponse r) { result = std::move(r); });
    int frames = 0;
    ASSERT_TRUE(pollFrames(
        client, [&] { return result.has_value(); }, frames));
    EXPECT_EQ(result->error, HttpError::TimedOut);
    server.release();
}

TEST(HttpClient, CancelledRequestNeverCompletes)
{
    LoopbackServer server;
    HttpClient client;
    bool ran = false;
    std::optional<HttpResponse> other;
    const auto id = client.get(server.url("/ok"), [&](HttpResponse) { ran = true; });
    // A second request to the same path serves as the clock: by the time it has answered, the
    // cancelled one had its chance to run its callback.
    client.get(server.url("/ok"), [&](HttpResponse r) { other = std::move(r); });
    client.cancel(id);
    client.cancel(id);      // twice is harmless
    client.cancel(999999);  // unknown too
    int frames = 0;
    ASSERT_TRUE(pollFrames(
        client, [&] { return other.has_value(); }, frames));
    EXPECT_FALSE(ran);
    EXPECT_EQ(client.inFlight(), 0u);
}

// The url is taken by value so that it lives in the coroutine frame; the caller's temporary is
// gone by the time the body resumes. The client and `into` are references and must outlive the
// routine. `into` is written only after the await, so a routine destroyed while waiting leaves it
// empty.
platform::Routine fetch(std::string url, HttpClient& client, std::optional<HttpResponse>& into)
{
    auto request = HttpRequest::start(url, client);
    co_await *request;
    into = request->response();
}

// Runs frames of the routine as the frame loop would, until it finishes; false after the deadline.
bool runFrames(platform::Routine& routine, Time& time, int& frames, std::chrono::milliseconds deadline = 5s)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    // The routine is ticked before the deadline is looked at, and a true result means it has
    // finished. The loop itself calls neither poll() nor pollAll(). Time advances by a fixed
    // sixtieth of a second per frame, whatever the real time spent.
    while (!routine.tick(time)) {
        if (std::chrono::steady_clock::now() > until) return false;
        time.beginFrame(1.0 / 60);
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(HttpRequest, RoutinesAwaitTheirAnswersWhileFramesGoOn)
{
    LoopbackServer server;
    HttpClient client;
    Time time;
    std::optional<HttpResponse> slow;
    std::optional<HttpResponse> fast;
    platform::Routine slowRoutine = fetch(server.url("/slow"), client, slow);
    platform::Routine fastRoutine = fetch(server.url("/missing"), client, fast);
    int frames = 0;
    ASSERT_FALSE(slowRoutine.tick(time));  // runs to its first wait
    ASSERT_TRUE(runFrames(fastRoutine, time, frames));
    EXPECT_EQ(fast->error, HttpError::Status);
    EXPECT_EQ(fast->body, "Greska");
    // The answer to the other request must not wake this routine, whose own server handler is
    // still waiting for release().
    EXPECT_FALSE(slowRoutine.tick(time));
    EXPECT_FALSE(slow.has_value());
    server.release();
    ASSERT_TRUE(runFrames(slowRoutine, time, frames));
    EXPECT_EQ(slow->body, "late");
    EXPECT_GT(frames, 1);
}

TEST(HttpRequest, DestroyedRoutineLeavesItsRequestToGoOnWithoutItsAnswer)
{
    LoopbackServer server;
    HttpClient client;
    Time time;
    std::optional<HttpResponse> answer;
    {
        platform::Routine routine = fetch(server.url("/slow"), client, answer);
        ASSERT_FALSE(routine.tick(time));
        EXPECT_EQ(client.inFlight(), 1u);
    }
    EXPECT_EQ(client.inFlight(), 1u) << "the request outlives its routine";
    server.release();
    // Nobody polls this client but the frame loop's pollAll().
    testsupport::eventually(
        [&] {
            HttpClient::pollAll();
            return client.inFlight() == 0;
        },
        5s);
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_EQ(server.slowRequests(), 1);
    EXPECT_FALSE(answer.has_value()) << "the answer of an abandoned request is dropped";
}

TEST(HttpClient, FinishingInFlightWaitsForAbandonedRequestsWithinItsLimit)
{
    LoopbackServer server;
    HttpClient client;
    const auto start = std::chrono::steady_clock::now();
    client.finishInFlight(5s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "nothing in flight: no wait";

    // An abandoned request still counts in inFlight(), which is what finishInFlight() waits on.
    client.abandon(client.get(server.url("/slow"), [](HttpResponse) {}));
    client.finishInFlight(100ms);
    EXPECT_EQ(client.inFlight(), 1u) << "the limit holds while the server has not answered";
    // finishInFlight() blocks this thread, so the release has to come from another one. It comes
    // after about 100 ms, and the wait should then end on the answer, well inside its five
    // seconds.
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        server.release();
    });
    client.finishInFlight(5s);
    releaser.join();
    EXPECT_EQ(client.inFlight(), 0u);
    // Still one arrival after two waits: running into the first limit neither dropped the request
    // nor sent it again.
    EXPECT_EQ(server.slowRequests(), 1);
}

TEST(BlockingHttpClient, ProbeReadsTheFirstBytesOfThePage)
{
    LoopbackServer server;
    // Cutting the body at maxBody is no failure: the response still has no error and status 200.
    // The marker is characters 52 to 69 of the page, so 80 bytes are enough to hold it.
    const HttpResponse page = BlockingHttpClient::get(server.url("/probe"), {.timeout = 3s, .maxBody = 80});
    EXPECT_EQ(page.error, HttpError::None) << page.message;
    EXPECT_EQ(page.status, 200);
    ASSERT_EQ(page.body.size(), 80u);
    EXPECT_NE(page.body.find("schema.org/WebPage"), std::string::npos);
    EXPECT_EQ(page.body, kProbePage.substr(0, 80));

    // Without options the whole page of 5101 bytes must come through, so the default limit may not
    // be as short as the probe's.
    const HttpResponse whole = BlockingHttpClient::get(server.url("/probe"));
    EXPECT_EQ(whole.body, kProbePage);
}

TEST(BlockingHttpClient, FailuresAreReported)
{
    LoopbackServer server;
    const HttpResponse missing = BlockingHttpClient::get(server.url("/missing"), {.timeout = 3s, .maxBody = 80});
    EXPECT_EQ(missing.error, HttpError::Status);
    EXPECT_EQ(missing.status, 404);
    const HttpResponse refused = BlockingHttpClient::get(refusedUrl(), {.timeout = 3s, .maxBody = 80});
    EXPECT_EQ(refused.error, HttpError::Network);
    EXPECT_EQ(refused.status, 0);
    const HttpResponse slow = BlockingHttpClient::get(server.url("/slow"), {.timeout = 200ms, .maxBody = 80});
    EXPECT_EQ(slow.error, HttpError::TimedOut);
    server.release();
    // Text that is no address at all is reported like a failed connection, as a response with an
    // error, not as an exception.
    EXPECT_EQ(BlockingHttpClient::get("not a url at all").error, HttpError::Network);
}

}  // namespace
}  // namespace platform
