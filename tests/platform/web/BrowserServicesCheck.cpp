// Runs the browser forms of the platform services in a real page: the data folder across a reload, HTTP
// through the browser's fetch, and the hub transport over a WebSocket, against loopback servers that
// run_browser_services_check.py starts. Each finding goes to the runner as one line ("report"), which
// decides what passed.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/TcpClient.h"

namespace {

// Beacons reach the runner even from a page that is being replaced; the number keeps their order.
// clang-format off
EM_JS(void, report, (const char* line), {
    Module.tessarionReports = (Module.tessarionReports || 0) + 1;
    navigator.sendBeacon("/report", Module.tessarionReports + " " + UTF8ToString(line));
});
// clang-format on

// clang-format off
EM_JS(int, pageParameter, (const char* name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value == null ? -1 : parseInt(value, 10);
});
// clang-format on

// clang-format off
EM_JS(int, dataFolderSyncing, (), {
    var state = Module.tessarionDataSync;
    return state && (state.running || state.again) ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, reloadAsPhase2, (), {
    var parameters = new URLSearchParams(location.search);
    parameters.set("phase", "2");
    location.replace(location.pathname + "?" + parameters.toString());
});
// clang-format on

void say(const std::string& line) { report(line.c_str()); }

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

struct Check {
    platform::HttpClient http{std::chrono::milliseconds(3000)};
    platform::TcpClient hub;
    int httpPort = 0;
    int wsPort = 0;
    int closedPort = 0;
    int phase = 1;
    int answers = 0;
    std::string echoed;
    std::string sent;
    bool hubDone = false;
    double started = 0;
    bool finished = false;

    void start()
    {
        httpPort = pageParameter("http");
        wsPort = pageParameter("ws");
        closedPort = pageParameter("closed");
        phase = pageParameter("phase") == 2 ? 2 : 1;
        started = emscripten_get_now();

        const std::filesystem::path file = platform::DataFolder::resolve("") / "check.txt";
        const auto before = platform::AtomicFile::read(file);
        say("phase " + std::to_string(phase) + " data " + (before ? *before : std::string("none")));
        const base::Status written = platform::AtomicFile::write(file, "written in phase " + std::to_string(phase));
        say(std::string("write ") + (written ? "ok" : written.error()));

        if (phase == 2) return;
        const std::string base = "http://127.0.0.1:" + std::to_string(httpPort);
        http.get(base + "/hello", [this](platform::HttpResponse r) { answer("hello", r); });
        http.get(base + "/missing", [this](platform::HttpResponse r) { answer("missing", r); });
        http.get("http://127.0.0.1:" + std::to_string(closedPort) + "/", [this](platform::HttpResponse r) { answer("refused", r); });
        http.get(base + "/slow", [this](platform::HttpResponse r) { answer("slow", r); });
        const auto cancelled = http.get(base + "/hello", [](platform::HttpResponse) { say("cancelled request completed"); });
        http.cancel(cancelled);

        // Two frames of the hub's framing, written before the socket has opened, and one after.
        sent = std::string("\x00\x00\x00\x05hello", 9) + std::string("\x00\x00\x00\x03"
                                                                     "abc",
                                                             7);
        const platform::TcpStatus status = hub.connect("127.0.0.1", wsPort);
        say(std::string("ws connect ") + (status == platform::TcpStatus::Connected ? "connected" : hub.lastError()));
        say(std::string("ws write ") + (hub.write(sent.substr(0, 9)) && hub.write(sent.substr(9)) ? "ok" : "failed"));
    }

    void answer(const char* what, const platform::HttpResponse& r)
    {
        const char* error = r.error == platform::HttpError::None ? "none"
            : r.error == platform::HttpError::Status             ? "status"
            : r.error == platform::HttpError::Network            ? "network"
            : r.error == platform::HttpError::TimedOut           ? "timedout"
                                                                 : "other";
        say(std::string("http ") + what + " error=" + error + " status=" + std::to_string(r.status) + " body=" + r.body +
            " refusal=" + r.refusal);
        ++answers;
    }

    void frame()
    {
        if (finished) return;
        platform::HttpClient::pollAll();
        if (phase == 1 && !hubDone && hub.isOpen()) {
            std::array<std::uint8_t, 4> chunk{};  // small reads: the stream is taken in pieces
            for (;;) {
                const platform::TcpReceive got = hub.receive(chunk);
                if (got.what == platform::TcpReceived::Data) {
                    echoed.append(reinterpret_cast<const char*>(chunk.data()), got.count);
                    if (echoed.size() == sent.size()) {
                        say(std::string("ws echo ") + (echoed == sent ? "same" : "different: " + hex(echoed)));
                        // The echo server closes after the word "bye".
                        hub.write(std::string("\x00\x00\x00\x03"
                                              "bye",
                            7));
                    }
                    continue;
                }
                if (got.what == platform::TcpReceived::Closed || got.what == platform::TcpReceived::Failed) {
                    say(std::string("ws end ") + (got.what == platform::TcpReceived::Closed ? "closed" : "failed"));
                    hub.close();
                    hubDone = true;
                }
                break;
            }
        }
        const bool network = phase == 2 || (answers == 4 && hubDone);
        if (network && !dataFolderSyncing()) {
            finished = true;
            say("phase " + std::to_string(phase) + " done");
            if (phase == 1) reloadAsPhase2();
            return;
        }
        if (emscripten_get_now() - started > 20000) {
            finished = true;
            say("phase " + std::to_string(phase) + " gave up waiting");
        }
    }
};

Check check;

}  // namespace

int main()
{
    check.start();
    emscripten_set_main_loop([] { check.frame(); }, 0, false);
    return 0;
}
