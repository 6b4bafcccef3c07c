#pragma once
// Frame time, game time (scaled) and real time, as the frame loop sees them at the start of a frame.

#include <cstdint>

namespace platform {

class Time {
public:
    // Game seconds this frame took: the real frame time times the scale (0 while the scale is 0).
    double deltaTime() const { return deltaTime_; }
    // Real seconds this frame took, whatever the scale.
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game seconds since start; stands still while the scale is 0.
    double gameTime() const { return gameTime_; }
    // Real seconds since start; the scale does not touch it, and it runs on while the application is paused.
    double realTime() const { return realTime_; }
    // Frames run since start (the first frame is 1 once it has begun).
    std::int64_t frameCount() const { return frameCount_; }

    // The game-time scale: 1 normal, 0 freezes game-time waits and timers (frame-counted waits go on).
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale);

    // Frames per second: the pace of real-time mode and the fixed step of stepped mode (60 by default).
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps);

    // Starts a frame that lasted `realSeconds` (the frame loop calls this; capped at 0.25 s so a stall does
    // not fire a burst of timers).
    void beginFrame(double realSeconds);
    // Real time passes without a frame (the application is paused).
    void advanceRealTime(double realSeconds) { realTime_ += realSeconds; }

private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    std::int64_t frameCount_ = 0;
    double timeScale_ = 1;
    int targetFrameRate_ = 60;
};

}  // namespace platform
