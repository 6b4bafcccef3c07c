// Frame cutting for the hub server's incoming streams.
#include "FrameParser.h"

#include "hub/HubPoruke.h"

#include <cstring>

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

// Every marker begins with two underscores, so one search for that pair finds all four.
constexpr std::string_view markerLead = "__";
static_assert(HubPoruke::pretplataPocetak.starts_with(markerLead) && HubPoruke::porukaPocetak.starts_with(markerLead) &&
    HubPoruke::pretplataKraj.starts_with(markerLead) && HubPoruke::porukaKraj.starts_with(markerLead));

bool isStartMarker(std::string_view rest)
{
    return isPrefixOf(HubPoruke::porukaPocetak, rest) || isPrefixOf(HubPoruke::pretplataPocetak, rest);
}

// rest is too short to tell whether a marker begins there.
bool mayBeCutMarker(std::string_view rest, std::string_view endMarker)
{
    auto cut = [rest](std::string_view marker) { return rest.size() < marker.size() && isPrefixOf(rest, marker); };
    return cut(endMarker) || cut(HubPoruke::porukaPocetak) || cut(HubPoruke::pretplataPocetak);
}

struct Search {
    std::size_t end = std::string_view::npos;  // where the end marker begins
    std::size_t resume = 0;                    // when not found: where the next search begins
    std::size_t startAt = std::string_view::npos;
};

// One pass from `from` on for the end marker, noting the first start marker on the way. Only the
// underscores are looked at (memchr), and they are rare in payloads, so a frame costs about one memchr.
Search searchMarkers(std::string_view data, std::size_t from, std::size_t startAt, std::string_view endMarker)
{
    Search found;
    found.startAt = startAt;
    const char* bytes = data.data();
    const std::size_t size = data.size();
    std::size_t at = from;
    while (at + 1 < size) {
        const void* hit = std::memchr(bytes + at, '_', size - at - 1);
        if (hit == nullptr) {
            at = size - 1;
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes);
        if (bytes[at + 1] != '_') {
            at += 2;  // neither this byte nor the next begins a pair
            continue;
        }
        std::string_view rest = data.substr(at);
        if (isPrefixOf(endMarker, rest)) {
            found.end = at;
            return found;
        }
        if (mayBeCutMarker(rest, endMarker))
            break;
        if (found.startAt == std::string_view::npos && isStartMarker(rest))
            found.startAt = at;
        ++at;
    }
    found.resume = at < size ? at : size;
    return found;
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

FrameParser::Step FrameParser::step(std::string_view data, std::size_t scanFrom, std::size_t startAt) const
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

    std::size_t from = scanFrom > startLength ? scanFrom : startLength;
    Search found = searchMarkers(data, from, startAt, endMarker);
    std::size_t end = found.end;
    if (end == std::string_view::npos) {
        std::size_t bodySoFar = data.size() - startLength;
        if (bodySoFar >= maxBody_ + endMarker.size()) {
            s.outcome = Step::Outcome::Error;
            s.error = FrameError::FrameTooLong;
            return s;
        }
        // The next search starts where a partly received marker could begin.
        s.consumed = found.resume;
        s.startAt = found.startAt;
        return s;
    }
    std::string_view body = data.substr(startLength, end - startLength);
    if (body.size() > maxBody_) {
        s.outcome = Step::Outcome::Error;
        s.error = FrameError::FrameTooLong;
        return s;
    }
    // A start marker counts only when it ends before the end marker begins (they may share "__").
    if (found.startAt != std::string_view::npos && found.startAt + startLength <= end) {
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
