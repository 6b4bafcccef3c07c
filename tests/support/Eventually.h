// The one way a test waits for something another thread or process does: a condition polled until it holds
// or a deadline passes, so that a test fails instead of hanging and never sleeps a guessed time.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// Asks `condition` until it holds or `deadline` has passed, pausing `pause` between asks; its last answer.
// The condition may do the polling itself (read a socket, step an engine).
template <class Condition>
bool eventually(Condition&& condition, std::chrono::steady_clock::duration deadline,
    std::chrono::steady_clock::duration pause = std::chrono::milliseconds(1))
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until)
            return condition();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace testsupport
