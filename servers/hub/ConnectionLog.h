// The hub's per-connection log lines (connect, disconnect with its reason, refusal), summarised above a
// rate: under connection churn one line per connection would grow the log without bound.
#pragma once

#include "common/Log.h"
#include "common/Metrics.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::hubserver {

class ConnectionLog {
public:
    using Clock = std::chrono::steady_clock;
    struct Options {
        // Lines written one by one per second; further events of that second are only counted.
        int linesPerSecond = 20;
        // How often counted events are written as one summary line.
        std::chrono::milliseconds summaryInterval{10'000};
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
        std::function<void(servers::LogLevel, std::string_view)> write = [](servers::LogLevel level,
                                                                             std::string_view text) {
            servers::Log::write(level, text);
        };
    };

    explicit ConnectionLog(Options options);

    // One event: `kind` ("connect", "disconnect", "refused") and its reason (may be empty), and the whole
    // line that describes it. Writes the line, or counts it under kind and reason once over the rate.
    void event(servers::LogLevel level, std::string_view kind, std::string_view reason, std::string_view line);
    // Writes the summary of counted events once the interval since the last one has passed; called from a
    // periodic timer.
    void tick();

private:
    void writeSummary(Clock::time_point now);
    // Every event is counted for the metrics, written or not.
    void count(std::string_view kind, std::string_view reason);

    Options options_;
    Clock::time_point windowStart_;
    int inWindow_ = 0;
    Clock::time_point lastSummary_;
    std::map<std::string, long long> counted_;  // "kind: reason" -> events not written
    // "kind|reason" -> its metrics counter, looked up once per kind and reason.
    std::unordered_map<std::string, servers::Metrics::Counter*> counters_;
};

}  // namespace tessarion::hubserver
