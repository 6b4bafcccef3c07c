// A warning that may come many times a second (every request of a misbuilt game, every query while the
// database is down), written at once and then at most once per interval with how often it came.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace tessarion::servers {

class RateLimitedLog {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Sink = std::function<void(std::string_view line)>;

    // By default lines go to Log::warn, timed by the steady clock.
    explicit RateLimitedLog(
        std::chrono::seconds interval, Clock clock = [] { return std::chrono::steady_clock::now(); },
        Sink sink = {});

    // Counts one occurrence of text. Writes it when no line went out within the interval, followed by
    // the number of occurrences since the last line when there were more than this one. Thread-safe.
    void warn(std::string_view text);

private:
    std::chrono::seconds interval_;
    Clock clock_;
    Sink sink_;
    std::mutex mutex_;
    bool written_ = false;
    std::chrono::steady_clock::time_point lastLine_{};
    std::uint64_t unwritten_ = 0;  // occurrences since the last line, this one not included
};

}  // namespace tessarion::servers
