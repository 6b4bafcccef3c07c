// Frame cutting for the hub server's incoming streams.
#include "FrameParser.h"

#include "hub/HubPoruke.h"

namespace tessarion::hubserver {

namespace {

// Both start markers have the same length, which step() relies on.
static_assert(HubPoruke::pretplataPocetak.size() == HubPoruke::porukaPocetak.size());
// Length of either start marker, and so the offset at which a body begins.
constexpr std::size_t startLength = HubPoruke::porukaPocetak.size();

bool isPrefixOf(std::string_view part, std::string_view whole)
{
    return part.size() <= whole.size() && whole.substr(0, part.size()) == part;
}

}  // namespace

const char* describe(FrameError error)
{
    switch (error) {
        case FrameError::None: return "no error";
        case FrameError::TextOutsideFrame: return "text outside a frame";
        case FrameError::FrameTooLong: return "frame too long";
        case FrameError::MarkerInsideFrame: return "marker inside a frame";
    }
    return "?";
}

// Keeps no state itself: feed() passes data that begins at a frame start. When more bytes are
// needed, consumed is not a frame length but the offset where the next end-marker search resumes.
FrameParser::Step FrameParser::step(std::string_view data, std::size_t scanFrom) const
{
    Step s;
    std::string_view endMarker;
    if (isPrefixOf(HubPoruke::pretplataPocetak, data)) {
        s.kind = FrameKind::Subscribe;
        endMarker = HubPoruke::pretplataKraj;
    } else if (isPrefixOf(HubPoruke::porukaPocetak, data)) {
        s.kind = FrameKind::Publish;
        endMarker = HubPoruke::porukaKraj;
    } else if (data.size() < startLength &&
        (isPrefixOf(data, HubPoruke::pretplataPocetak) || isPrefixOf(data, HubPoruke::porukaPocetak))) {
        s.consumed = 0;
        return s;  // a start marker cut by the read
    } else {
        s.outcome = Step::Outcome::Error;
        s.error = FrameError::TextOutsideFrame;
        return s;
    }

    // Never searches inside the start marker, so end - startLength below cannot wrap around.
    std::size_t from = scanFrom > startLength ? scanFrom : startLength;
    std::size_t end = data.find(endMarker, from);
    if (end == std::string_view::npos) {
        std::size_t bodySoFar = data.size() - startLength;
        // The end marker may still be incomplete, so its length is allowed on top of the cap. With
        // a cap of 10 and a 4-byte marker, 13 bytes can be a full body plus three marker bytes; 14
        // without a match cannot.
        if (bodySoFar >= maxBody_ + endMarker.size()) {
            s.outcome = Step::Outcome::Error;
            s.error = FrameError::FrameTooLong;
            return s;
        }
        // The next search starts where a partly received end marker could begin.
        s.consumed = data.size() >= endMarker.size() ? data.size() - endMarker.size() + 1 : 0;
        return s;
    }
    std::string_view body = data.substr(startLength, end - startLength);
    // An oversized body can arrive together with its end marker and so bypass the check above.
    if (body.size() > maxBody_) {
        s.outcome = Step::Outcome::Error;
        s.error = FrameError::FrameTooLong;
        return s;
    }
    if (body.find(HubPoruke::pretplataPocetak) != std::string_view::npos ||
        body.find(HubPoruke::porukaPocetak) != std::string_view::npos) {
        s.outcome = Step::Outcome::Error;
        s.error = FrameError::MarkerInsideFrame;
        return s;
    }
    s.outcome = Step::Outcome::Frame;
    s.body = body;
    s.consumed = end + endMarker.size();
    return s;
}

void FrameParser::keepTail(std::string_view rest, bool fromTail, std::size_t consumed)
{
    // Idle connections should cost little memory: drop a large buffer once it has been emptied.
    constexpr std::size_t keepCapacity = 4096;
    // rest then points into tail_ itself, so the parsed front is erased in place; otherwise rest
    // is the caller's memory and must be copied.
    if (fromTail) {
        tail_.erase(0, consumed);
    } else {
        tail_.assign(rest);
    }
    // Erasing keeps the capacity; swapping with a new string releases it.
    if (tail_.empty() && tail_.capacity() > keepCapacity)
        std::string().swap(tail_);
}

}  // namespace tessarion::hubserver
