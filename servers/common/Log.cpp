// One-line logging to stderr with a UTC timestamp and a level.
#include "common/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace tessarion::servers {

namespace {

// Formats each message into a single line and writes it to stderr, dropping those below a
// process-wide minimum level. The level is atomic, so one thread may change it while others are
// logging. write() checks it first, then passes the current time to formatLine(), which depends
// only on its arguments.
std::atomic<LogLevel> minimum{LogLevel::Info};

const char* levelName(LogLevel level)
{
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warn: return "WARN";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

}  // namespace

void Log::setMinimumLevel(LogLevel level) { minimum.store(level); }

LogLevel Log::minimumLevel() { return minimum.load(); }

std::string Log::formatLine(LogLevel level, std::string_view text, long long unixMillis)
{
    // Whole seconds give the date and the remainder the fraction: 1500 becomes
    // 1970-01-01T00:00:01.500Z.
    std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", static_cast<int>(unixMillis % 1000));

    std::string line;
    // The stamp takes 24 characters, the level at most 5, the spaces and newline 3, so 40 spares a
    // reallocation.
    line.reserve(text.size() + 40);
    line += stamp;
    line += ' ';
    line += levelName(level);
    line += ' ';
    for (char c : text)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    return line;
}

void Log::write(LogLevel level, std::string_view text)
{
    if (level < minimum.load())
        return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::string line = formatLine(level, text, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    const char* p = line.data();
    std::size_t left = line.size();
    // write(2) may accept only part of the line; the loop sends the remainder and gives up on
    // failure.
    while (left > 0) {
        ssize_t written = ::write(STDERR_FILENO, p, left);
        if (written <= 0)
            return;
        p += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace tessarion::servers
