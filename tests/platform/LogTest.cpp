// The client's one log: each kind's line, and addresses written without their query strings.
#include <gtest/gtest.h>

#include "platform/Log.h"

namespace platform {
namespace {

TEST(LogTest, EachKindOpensItsLineAndAddressesLoseTheirQueryStrings)
{
    const struct {
        LogKind kind;
        const char* text;
        const char* line;
    } cases[] = {
        {LogKind::Warning, "no audio device", "tessarion: warning: no audio device"},
        {LogKind::DataError, "\"Prevod\" line 3 has fewer than three fields",
            "tessarion: data error: \"Prevod\" line 3 has fewer than three fields"},
        {LogKind::Error, "unknown screen \"X\"", "tessarion: unknown screen \"X\""},
        {LogKind::Warning, "no program opened https://h.example/p?ticket=abc&sid=1 for the share",
            "tessarion: warning: no program opened https://h.example/p for the share"},
        {LogKind::Warning, "cannot open \"http://127.0.0.1:8080/x.php?token=t\", twice: http://a/b?c",
            "tessarion: warning: cannot open \"http://127.0.0.1:8080/x.php\", twice: http://a/b"},
        {LogKind::Warning, "which one? the hub 127.0.0.1:4000?", "tessarion: warning: which one? the hub 127.0.0.1:4000?"},
        {LogKind::Warning, "", "tessarion: warning: "},
    };
    for (const auto& c : cases) EXPECT_EQ(logLineText(c.kind, c.text), c.line);
}

TEST(LogTest, TheLineGoesToStandardErrorWithALineEnd)
{
    ::testing::internal::CaptureStderr();
    logLine(LogKind::DataError, "bad file x.json line 2");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tessarion: data error: bad file x.json line 2\n");
}

}  // namespace
}  // namespace platform
