// Rate-limited connection logging with periodic summaries.
#include "ConnectionLog.h"

namespace tessarion::hubserver {

// Writes connection events line by line up to a rate and only counts those above it, keyed by kind
// and reason. event() fills the counts, and tick() must be called regularly to turn them into one
// summary line and clear them. Both read time through options_.now, which the constructor already
// needs, so options_ must be initialised first.
ConnectionLog::ConnectionLog(Options options)
    : options_(std::move(options)),
      windowStart_(options_.now()),
      lastSummary_(windowStart_)
{
}

void ConnectionLog::event(servers::LogLevel level, std::string_view kind, std::string_view reason,
    std::string_view line)
{
    count(kind, reason);
    Clock::time_point now = options_.now();
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        inWindow_ = 0;
    }
    if (++inWindow_ <= options_.linesPerSecond) {
        options_.write(level, line);
        return;
    }
    std::string key(kind);
    if (!reason.empty())
        key.append(": ").append(reason);
    ++counted_[key];
}

void ConnectionLog::count(std::string_view kind, std::string_view reason)
{
    std::string key(kind);
    key.append("|").append(reason);
    auto found = counters_.find(key);
    if (found == counters_.end()) {
        servers::Metrics::Counter& counter = servers::Metrics::counter("tessarion_hub_connection_events_total",
            "Connections accepted (connect), ended (disconnect) and refused, by reason.",
            {{"event", kind}, {"reason", reason}});
        found = counters_.emplace(std::move(key), &counter).first;
    }
    found->second->add();
}

void ConnectionLog::tick()
{
    Clock::time_point now = options_.now();
    if (now - lastSummary_ >= options_.summaryInterval)
        writeSummary(now);
}

void ConnectionLog::writeSummary(Clock::time_point now)
{
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - lastSummary_).count();
    // Moved even when nothing was counted, so the next summary's seconds cover only its own
    // interval.
    lastSummary_ = now;
    if (counted_.empty())
        return;
    std::string line = "over " + std::to_string(options_.linesPerSecond) + " connection lines/s; not written in the last " +
        std::to_string(seconds) + " s:";
    const char* separator = " ";
    for (const auto& [key, count] : counted_) {
        line.append(separator).append(key).append(" ").append(std::to_string(count));
        separator = ", ";
    }
    counted_.clear();
    options_.write(servers::LogLevel::Warn, line);
}

}  // namespace tessarion::hubserver
