// Toggle state, checkmark and listeners.
#include "platform/Toggle.h"

#include "platform/Element.h"

namespace platform {

void Toggle::setOn(bool on)
{
    if (on_ == on) return;
    on_ = on;
    if (checkmark_) checkmark_->setActive(on_);
    // Iterating over a copy lets a listener add or clear listeners. Each call reads on_ afresh, so
    // later listeners hear a state changed by an earlier one.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) l(on_);
}

void Toggle::setCheckmark(Element* checkmark)
{
    checkmark_ = checkmark;
    if (checkmark_) checkmark_->setActive(on_);
}

void Toggle::awake()
{
    if (checkmark_) checkmark_->setActive(on_);
}

}  // namespace platform
