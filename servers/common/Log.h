// One-line logging to stderr for the servers: "<UTC timestamp> <LEVEL> <text>".
#pragma once

#include <string>
#include <string_view>

namespace tessarion::servers {

enum class LogLevel { Debug,
    Info,
    Warn,
    Error };

// Process-wide logger. Each line goes out in one write(2), so lines from several threads never interleave.
// Callers must never pass secrets or message payloads; the logger writes what it is given.
class Log {
public:
    // Lines below this level are dropped. Default: Info.
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();

    // Writes one line; newlines inside text are replaced by spaces so that one call is one line.
    static void write(LogLevel level, std::string_view text);

    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warn(std::string_view text) { write(LogLevel::Warn, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    // The line exactly as write() would emit it at the given UTC time (milliseconds since the epoch).
    static std::string formatLine(LogLevel level, std::string_view text, long long unixMillis);
};

}  // namespace tessarion::servers
