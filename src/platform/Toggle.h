#pragma once
// A toggle: a click flips it; its checkmark element is shown while it is on, and its caption may take another
// colour then (dark text on a bright checkmark); listeners hear each change.

#include <functional>
#include <vector>

#include "platform/Color.h"
#include "platform/PointerHandler.h"

namespace platform {

class Element;
class Label;

class Toggle : public Copyable<Toggle, PointerHandler> {
public:
    using Listener = std::function<void(bool on)>;

    bool isOn() const { return on_; }
    // Sets the state; listeners run only when it changes.
    void setOn(bool on);
    bool usable() const { return usable_; }
    void setUsable(bool usable) { usable_ = usable; }
    // The element shown while on (usually a child); may be null.
    void setCheckmark(Element* checkmark);
    Element* checkmark() const { return checkmark_; }
    // `caption` shows in `onColor` while on and in the colour it has now while off; may be null.
    void setCaption(Label* caption, Color onColor);

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }

    bool takesClicks() const override { return usable_; }
    void onClick() override { setOn(!on_); }
    void awake() override;

private:
    bool on_ = false;
    bool usable_ = true;
    Element* checkmark_ = nullptr;
    Label* caption_ = nullptr;
    Color captionOn_;
    Color captionOff_;

    void show();
    std::vector<Listener> listeners_;
};

}  // namespace platform
