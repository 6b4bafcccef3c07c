// The client's log lines on standard error.
#include "platform/Log.h"

#include <cstdio>

namespace platform {

namespace {

// `text` with the query string of every address ("scheme://…?…") removed up to the next space.
std::string withoutQueries(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool inAddress = false;
    bool inQuery = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '"' || c == '\'') inAddress = inQuery = false;
        if (!inAddress && text.substr(i).starts_with("://")) inAddress = true;
        if (inAddress && c == '?') inQuery = true;
        if (!inQuery) out += c;
    }
    return out;
}

}  // namespace

std::string logLineText(LogKind kind, std::string_view text)
{
    const char* prefix = kind == LogKind::Warning ? "tessarion: warning: "
        : kind == LogKind::DataError              ? "tessarion: data error: "
                                                  : "tessarion: ";
    return prefix + withoutQueries(text);
}

void logLine(LogKind kind, std::string_view text)
{
    const std::string line = logLineText(kind, text) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace platform
