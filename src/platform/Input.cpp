// Folding raw pointer events into per-frame state.
#include "platform/Input.h"

namespace platform {

// Stores pointer and back-key events in the order they arrive, and beginFrame() replays them into
// the flags that the getters read. Pressed, released and back are cleared at each replay, while
// held, present and the position carry over until an event changes them.
void Input::queuePointerMove(Vec2 position) { queue_.push_back({Kind::Move, position}); }
void Input::queuePointerDown(Vec2 position) { queue_.push_back({Kind::Down, position}); }
void Input::queuePointerUp(Vec2 position) { queue_.push_back({Kind::Up, position}); }
void Input::queuePointerGone() { queue_.push_back({Kind::Gone, {}}); }
void Input::queueBack() { queue_.push_back({Kind::Back, {}}); }

void Input::beginFrame()
{
    pressed_ = released_ = back_ = false;
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::Move:
                position_ = e.position;
                present_ = true;
                break;
            case Kind::Down:
                position_ = e.position;
                present_ = true;
                pressed_ = true;
                held_ = true;
                break;
            case Kind::Up:
                position_ = e.position;
                // A release needs a pointer that was down: an Up without a Down, or a Gone after
                // an Up, reports nothing more.
                if (held_) released_ = true;
                held_ = false;
                break;
            case Kind::Gone:
                if (held_) released_ = true;
                held_ = false;
                present_ = false;
                break;
            case Kind::Back:
                back_ = true;
                break;
        }
    }
    queue_.clear();
}

}  // namespace platform
