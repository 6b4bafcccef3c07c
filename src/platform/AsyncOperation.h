#pragma once
// Something a routine can wait for without blocking frames: polled once per frame until it reports done.

namespace platform {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    // Advances the operation if it needs to and returns true once it has finished (successfully or not).
    // Called on the main thread, at most once per frame while a routine waits for it.
    virtual bool poll() = 0;
};

}  // namespace platform
