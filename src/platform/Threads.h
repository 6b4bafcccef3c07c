#pragma once
// Whether this build may start threads. The browser build has none (threads there need cross-origin
// isolated pages); what the desktop does on a thread of its own, it does on the frame thread.

#include <future>

namespace platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// The launch policy for work that may go to a thread of its own: without threads it runs when its result is
// asked for.
inline constexpr std::launch kBackground = kThreads ? std::launch::async : std::launch::deferred;

}  // namespace platform
