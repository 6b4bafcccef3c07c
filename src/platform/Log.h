#pragma once
// The client's one log: a line on standard error for what a player's terminal and the test logs should
// show (a bad file, a refused request, a fatal error). Program output that a tool reads (the autoplay lines,
// the first-frame time, --help) goes to standard output instead and is not logging.

#include <string>
#include <string_view>

namespace platform {

enum class LogKind {
    Warning,    // the game goes on without something: "tessarion: warning: <text>"
    DataError,  // an asset or data file is wrong (name the file and the line): "tessarion: data error: <text>"
    Error,      // the program stops or refuses to start: "tessarion: <text>"
};

// Writes one line. The text says what failed, never with what: no token, ticket, password digest or query
// string. As a second guard the query string of any address in it ("http://h/p?k=v") is cut off.
void logLine(LogKind kind, std::string_view text);

// The line logLine writes, without its line end (for tests).
std::string logLineText(LogKind kind, std::string_view text);

}  // namespace platform
