#pragma once
// Receives the pointer's enter, leave, down, up and click on its element.
//
// Enter and leave: the pointer is "over" the topmost element that catches the pointer under it and over
// every ancestor of that element, so entering a child counts as entering its parent. When the set changes
// (pointer moved, an element switched its catch flag, or appeared), leaves go out first (innermost first),
// then enters (outermost first). Down goes to the nearest element at or above the hit that has a handler
// taking clicks; click follows when the pointer is released over that same element.

#include "platform/Component.h"

namespace platform {

class PointerHandler : public Component {
public:
    virtual void onPointerEnter() {}
    virtual void onPointerLeave() {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onClick() {}
    // Whether this handler claims presses (and so clicks); plain enter/leave handlers do not.
    virtual bool takesClicks() const { return false; }

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
};

}  // namespace platform
