#pragma once
// The outcome of one HTTP GET, shared by the asynchronous client and the blocking probe.

#include <string>

namespace platform {

enum class HttpError {
    None,       // a response with a 2xx status arrived
    Status,     // a response arrived with a status outside 200..299
    Network,    // no response: refused, unresolved, reset, bad address
    TimedOut,   // no complete response within the overall time-out
    Cancelled,  // the request was cancelled before it completed
};

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;      // the HTTP status, 0 when no response arrived
    std::string body;     // the body as received (also for an error status)
    std::string message;  // a one-line description of a failure, empty on success
    // The backend's "X-Tessarion-Refused" header: why it answered "Greska" (e.g. "signature"), when it says.
    std::string refusal;

    bool failed() const { return error != HttpError::None; }
};

}  // namespace platform
