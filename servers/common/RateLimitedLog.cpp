// At most one line per interval; the occurrences in between are only counted.
#include "common/RateLimitedLog.h"

#include "common/Log.h"

namespace tessarion::servers {

RateLimitedLog::RateLimitedLog(std::chrono::seconds interval, Clock clock, Sink sink)
    : interval_(interval),
      clock_(std::move(clock)),
      sink_(sink ? std::move(sink) : Sink([](std::string_view line) { Log::warn(line); })) {}

void RateLimitedLog::warn(std::string_view text)
{
    std::string line;
    {
        const std::lock_guard lock(mutex_);
        const auto now = clock_();
        if (written_ && now - lastLine_ < interval_) {
            ++unwritten_;
            return;
        }
        line = std::string(text);
        if (unwritten_ > 0)
            line += " (" + std::to_string(unwritten_ + 1) + " times since the last such line)";
        written_ = true;
        lastLine_ = now;
        unwritten_ = 0;
    }
    sink_(line);
}

}  // namespace tessarion::servers
