// The hub server's frame cutting: frames split anywhere, the size cap, and the stream errors.
#include "FrameParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessarion::hubserver;

namespace {

struct Fed {
    std::vector<std::string> frames;  // "S:" or "P:" + body
    FrameError error = FrameError::None;
};

// Feeds the chunks in order and records every frame.
Fed feedAll(FrameParser& parser, const std::vector<std::string>& chunks)
{
    Fed fed;
    for (const std::string& chunk : chunks) {
        // Each feed overwrites the error, and the loop stops at the first one that is not None, so
        // the result is that error along with the frames cut before it. Returning true tells the
        // parser to go on with the next frame.
        fed.error = parser.feed(chunk, [&](FrameKind kind, std::string_view body) {
            fed.frames.push_back((kind == FrameKind::Subscribe ? "S:" : "P:") + std::string(body));
            return true;
        });
        if (fed.error != FrameError::None)
            break;
    }
    return fed;
}

// One string per byte, so that every marker is split at each of its positions in a single run.
std::vector<std::string> bytewise(std::string_view text)
{
    std::vector<std::string> out;
    for (char c : text)
        out.emplace_back(1, c);
    return out;
}

}  // namespace

TEST(FrameParser, CutsFramesWhereverTheReadsSplitThem)
{
    const std::string stream = "__SUB__Tessarion|id|EN__ENDSUB____J2P__BIEN__J3K____J2P____J3K__";
    const std::vector<std::string> expected = {"S:Tessarion|id|EN", "P:BIEN", "P:"};
    // The cut runs from 0 up to and including the full length, so at both ends one of the chunks
    // is empty and must change nothing. The last frame of the stream has no body and must still be
    // reported, as "P:".
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameParser parser;
        Fed fed = feedAll(parser, {stream.substr(0, cut), stream.substr(cut)});
        EXPECT_EQ(fed.error, FrameError::None) << "cut at " << cut;
        EXPECT_EQ(fed.frames, expected) << "cut at " << cut;
        // After the last end marker no byte may be left waiting, wherever the cut was.
        EXPECT_EQ(parser.buffered(), 0u);
    }
    FrameParser parser;
    EXPECT_EQ(feedAll(parser, bytewise(stream)).frames, expected);
}

TEST(FrameParser, RejectsBadStreams)
{
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        FrameError error;
        std::size_t framesBefore;
    };
    // The cap is 16 bytes here, so the rows can cross it with short texts. "__J2" could still
    // become a start marker, and "X" then rules it out. "__J3K_y" starts like an end marker, but
    // its last byte shows that the body runs on past 16. The bytewise channel has 16 + 11 bytes,
    // one more than the cap plus the ten bytes of "__ENDSUB__".
    const std::string cap(16, 'x');
    const Case cases[] = {
        {"text before the first marker", {"x__J2P__a__J3K__"}, FrameError::TextOutsideFrame, 0},
        {"text between frames", {"__J2P__a__J3K__ __J2P__b__J3K__"}, FrameError::TextOutsideFrame, 1},
        {"an end marker first", {"__J3K__"}, FrameError::TextOutsideFrame, 0},
        {"a wrong marker cut by the read", {"__J2", "X"}, FrameError::TextOutsideFrame, 0},
        {"a payload over the cap", {"__J2P__" + cap + "y__J3K__"}, FrameError::FrameTooLong, 0},
        {"no end marker within the cap", {"__J2P__" + cap, "__J3K_y"}, FrameError::FrameTooLong, 0},
        {"a channel over the cap, bytewise", bytewise("__SUB__" + cap + "yyyyyyyyyyy"), FrameError::FrameTooLong, 0},
        {"a start marker inside a payload", {"__J2P__a__J2P__b__J3K__"}, FrameError::MarkerInsideFrame, 0},
        {"a subscribe marker inside a channel", {"__SUB__a__SUB____ENDSUB__"}, FrameError::MarkerInsideFrame, 0},
    };
    for (const Case& c : cases) {
        FrameParser parser(cap.size());
        Fed fed = feedAll(parser, c.chunks);
        EXPECT_EQ(fed.error, c.error) << c.name;
        // Frames completed before the error still count: in "text between frames" the first
        // payload is delivered before the stray space is found.
        EXPECT_EQ(fed.frames.size(), c.framesBefore) << c.name;
    }
}

TEST(FrameParser, AcceptsABodyOfExactlyTheCapAndWaitsForAPartialEndMarker)
{
    const std::string cap(16, 'x');
    FrameParser parser(cap.size());
    // After the first chunk the parser has 20 bytes behind the start marker, more than the cap of
    // 16. The last four may be the beginning of the end marker, so it has to wait for "K__"
    // instead of reporting a frame that is too long.
    Fed fed = feedAll(parser, {"__J2P__" + cap + "__J3", "K__"});
    EXPECT_EQ(fed.error, FrameError::None);
    EXPECT_EQ(fed.frames, std::vector<std::string>{"P:" + cap});
}

TEST(FrameParser, StopsWhenTheReceiverSaysSo)
{
    FrameParser parser;
    int calls = 0;
    // Both frames are complete in one read, so it is the receiver's false that keeps the second
    // from being reported.
    parser.feed("__J2P__a__J3K____J2P__b__J3K__", [&](FrameKind, std::string_view) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
}

TEST(FrameParser, StoppingKeepsTheRestForLater)
{
    FrameParser parser;
    std::vector<std::string> bodies;
    // Takes one frame per feed and then stops. Stopping is not an error, so each feed below
    // returns None.
    auto takeOne = [&](FrameKind, std::string_view body) {
        bodies.emplace_back(body);
        return false;
    };
    // From a fresh read and from the kept tail, with a frame cut in two after the stop.
    EXPECT_EQ(parser.feed("__J2P__a__J3K____J2P__b__J3K____J2P__c_", takeOne), FrameError::None);
    // Only "a" has been taken; the whole frame "b" and the start of "c" stay in the parser.
    EXPECT_EQ(bodies, (std::vector<std::string>{"a"}));
    // An empty read still works through the kept bytes: it yields "b" and leaves "__J2P__c_".
    EXPECT_EQ(parser.feed({}, takeOne), FrameError::None);
    // The kept "c_" and this read join to "c__J3K__", so the end marker is found across the two.
    EXPECT_EQ(parser.feed("_J3K__", takeOne), FrameError::None);
    EXPECT_EQ(bodies, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(parser.buffered(), 0u);
}
