// The Redis reply reader: complete replies only, nested arrays, nil, and malformed input refused.
#include "Resp.h"

#include <gtest/gtest.h>

using namespace tessarion::hubserver;
using Type = RespValue::Type;

TEST(Resp, EncodesCommandsAsArraysOfBulkStrings)
{
    std::string out;
    // The view is given its length, 4, because the bulk string's prefix counts raw bytes: a, CR,
    // LF and b, so the line break inside the argument is payload and not a terminator.
    appendCommand(out, {"PUBLISH", "ch", std::string_view("a\r\nb", 4)});
    EXPECT_EQ(out, "*3\r\n$7\r\nPUBLISH\r\n$2\r\nch\r\n$4\r\na\r\nb\r\n");
}

TEST(Resp, ParsesWholeRepliesAndWaitsForIncompleteOnes)
{
    const std::string message = "*3\r\n$7\r\nmessage\r\n$2\r\nch\r\n$5\r\nx\r\nyz\r\n";
    // Cuts run from 0 to size - 1, so the whole message is the one length left out. A short prefix
    // has to give no reply without setting malformed, since that flag is what tells waiting for
    // more bytes from giving up.
    for (std::size_t cut = 0; cut < message.size(); ++cut) {
        std::size_t consumed = 0;
        bool malformed = false;
        EXPECT_FALSE(parseReply(std::string_view(message).substr(0, cut), consumed, malformed)) << cut;
        EXPECT_FALSE(malformed) << cut;
    }
    std::size_t consumed = 0;
    bool malformed = false;
    // A second reply follows directly, and consumed must stop at 36, the first one's length, so
    // the caller can parse on from there.
    std::optional<RespValue> reply = parseReply(message + ":7\r\n", consumed, malformed);
    ASSERT_TRUE(reply);
    EXPECT_EQ(consumed, message.size()) << "one reply at a time";
    ASSERT_EQ(reply->items.size(), 3u);
    EXPECT_EQ(reply->items[2].text, "x\r\nyz");

    struct Case {
        std::string bytes;
        Type type;
    };
    const Case cases[] = {
        {"+OK\r\n", Type::Simple},
        {"-ERR no\r\n", Type::Error},
        {":-12\r\n", Type::Integer},
        {"$-1\r\n", Type::Nil},
        {"*-1\r\n", Type::Nil},
        {"*2\r\n*1\r\n$1\r\na\r\n*0\r\n", Type::Array},
    };
    for (const Case& c : cases) {
        reply = parseReply(c.bytes, consumed, malformed);
        ASSERT_TRUE(reply) << c.bytes;
        EXPECT_EQ(reply->type, c.type) << c.bytes;
        EXPECT_EQ(consumed, c.bytes.size()) << c.bytes;
    }
}

TEST(Resp, RefusesMalformedReplies)
{
    // "$3" is followed by four bytes, so CR is not where the length puts it. The last input wraps
    // an integer in ten arrays, too deep, while the two levels above pass.
    for (const char* bad : {"?x\r\n", ":12a\r\n", "$3\r\nabcd\r\n", "$-2\r\n", "*x\r\n",
             "*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n*1\r\n:1\r\n"}) {
        std::size_t consumed = 0;
        bool malformed = false;
        EXPECT_FALSE(parseReply(bad, consumed, malformed)) << bad;
        EXPECT_TRUE(malformed) << bad;
    }
}
