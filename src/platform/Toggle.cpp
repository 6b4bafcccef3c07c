// Toggle state, checkmark and listeners.
#include "platform/Toggle.h"

#include "platform/Element.h"
#include "platform/Label.h"

namespace platform {

void Toggle::setOn(bool on)
{
    if (on_ == on) return;
    on_ = on;
    show();
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) l(on_);
}

void Toggle::setCheckmark(Element* checkmark)
{
    checkmark_ = checkmark;
    show();
}

void Toggle::setCaption(Label* caption, Color onColor)
{
    caption_ = caption;
    captionOn_ = onColor;
    if (caption_) captionOff_ = caption_->color();
    show();
}

void Toggle::awake()
{
    show();
}

void Toggle::show()
{
    if (checkmark_) checkmark_->setActive(on_);
    if (caption_) caption_->setColor(on_ ? captionOn_ : captionOff_);
}

}  // namespace platform
