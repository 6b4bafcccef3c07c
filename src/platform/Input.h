#pragma once
// The one primary pointer (mouse or touch) and the back key, as seen by this frame.
//
// The platform (or the test driver) queues raw events; at the start of each frame the engine folds them
// into this frame's state, so a press and release inside one frame still count as both.

#include <vector>

#include "platform/Geometry.h"

namespace platform {

class Input {
public:
    // The pointer went down this frame.
    bool pointerPressed() const { return pressed_; }
    // The pointer is down now.
    bool pointerHeld() const { return held_; }
    // The pointer went up this frame.
    bool pointerReleased() const { return released_; }
    // Where the pointer is, in canvas units (origin at the centre, y up).
    Vec2 pointerPosition() const { return position_; }
    // The pointer is over the screen (a mouse inside the window, or any touch); hover needs it.
    bool pointerPresent() const { return present_; }
    // The back key (Escape on desktop, the Android back key) was pressed this frame.
    bool backPressed() const { return back_; }

    // Raw events, in canvas units.
    void queuePointerMove(Vec2 position);
    void queuePointerDown(Vec2 position);
    void queuePointerUp(Vec2 position);
    void queuePointerGone();
    void queueBack();

    // Folds the queued events into this frame's state (the frame loop calls this first in every frame).
    void beginFrame();

private:
    enum class Kind { Move,
        Down,
        Up,
        Gone,
        Back };
    struct Event {
        Kind kind;
        Vec2 position;
    };

    std::vector<Event> queue_;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool present_ = false;
    bool back_ = false;
    Vec2 position_;
};

}  // namespace platform
