// Cuts the byte stream of one hub connection into subscribe and publish frames, with a hard size cap.
// Kept free of sockets so that the fuzz target compiles exactly this file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarion::hubserver {

enum class FrameKind { Subscribe,
    Publish };

// Why a stream was rejected. After any error the connection is closed; the parser must not be fed again.
enum class FrameError {
    None,
    TextOutsideFrame,   // bytes that do not begin a start marker where a frame must start
    FrameTooLong,       // no end marker within the size cap after a start marker
    MarkerInsideFrame,  // a start marker inside a channel text or payload
};

const char* describe(FrameError error);

class FrameParser {
public:
    static constexpr std::size_t defaultMaxBody = 64 * 1024;

    explicit FrameParser(std::size_t maxBody = defaultMaxBody) : maxBody_(maxBody) {}

    // Feeds the next bytes of the stream. Calls onFrame(kind, body) for each complete frame, in order; the
    // body view is valid only during the call. onFrame returns false to stop: the rest is kept, and feeding
    // empty bytes later goes on from there. Returns the error that ended the stream, or None.
    // Cost: linear in the bytes fed; a frame trickling in byte by byte is not rescanned from its start.
    template <class OnFrame>
    FrameError feed(std::string_view bytes, OnFrame&& onFrame);

    // Bytes held for an incomplete frame.
    std::size_t buffered() const { return tail_.size(); }

private:
    struct Step {
        enum class Outcome { Frame,
            NeedMore,
            Error } outcome = Outcome::NeedMore;
        FrameKind kind = FrameKind::Publish;
        std::string_view body;
        std::size_t consumed = 0;  // bytes of the frame including both markers
        FrameError error = FrameError::None;
        std::size_t startAt = std::string_view::npos;  // NeedMore: the first start marker seen after the frame's own
    };

    // Looks at data from its start: one complete frame, a need for more bytes, or an error.
    // scanFrom is where the marker search may begin (bytes before it were already searched), startAt the
    // first start marker found there before.
    Step step(std::string_view data, std::size_t scanFrom, std::size_t startAt) const;
    // Keeps the unparsed rest; gives memory back when an idle connection's buffer grew large.
    void keepTail(std::string_view rest, bool fromTail, std::size_t consumed);

    std::size_t maxBody_;
    std::string tail_;
    std::size_t scanFrom_ = 0;                      // offset into tail_ up to which markers were already searched for
    std::size_t startAt_ = std::string_view::npos;  // a start marker found in tail_ before scanFrom_
};

template <class OnFrame>
FrameError FrameParser::feed(std::string_view bytes, OnFrame&& onFrame)
{
    bool fromTail = !tail_.empty();
    if (fromTail)
        tail_.append(bytes);
    std::string_view data = fromTail ? std::string_view(tail_) : bytes;

    std::size_t pos = 0;
    std::size_t scan = fromTail ? scanFrom_ : 0;
    std::size_t startAt = fromTail ? startAt_ : std::string_view::npos;
    while (pos < data.size()) {
        Step s = step(data.substr(pos), scan, startAt);
        if (s.outcome == Step::Outcome::Error)
            return s.error;
        if (s.outcome == Step::Outcome::NeedMore) {
            scan = s.consumed;  // step() reports how far it searched
            startAt = s.startAt;
            break;
        }
        pos += s.consumed;
        scan = 0;
        startAt = std::string_view::npos;
        if (!onFrame(s.kind, s.body))
            break;
    }
    keepTail(data.substr(pos), fromTail, pos);
    scanFrom_ = tail_.empty() ? 0 : scan;
    startAt_ = tail_.empty() ? std::string_view::npos : startAt;
    return FrameError::None;
}

}  // namespace tessarion::hubserver
