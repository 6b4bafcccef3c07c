// Frame time bookkeeping.
#include "platform/Time.h"

#include <algorithm>
#include <cassert>

namespace platform {

void Time::setTimeScale(double scale)
{
    assert(scale >= 0 && "the game-time scale cannot be negative");
    timeScale_ = std::max(0.0, scale);
}

void Time::setTargetFrameRate(int fps)
{
    assert(fps > 0 && "the target frame rate must be positive");
    targetFrameRate_ = std::max(1, fps);
}

void Time::beginFrame(double realSeconds)
{
    // The cap applies to frame and game time only. A 1.5 s stall at scale 2 gives an unscaled
    // delta of 0.25, a delta of 0.5, and 1.5 more seconds of real time.
    unscaledDeltaTime_ = std::clamp(realSeconds, 0.0, 0.25);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += realSeconds;
    ++frameCount_;
}

}  // namespace platform
