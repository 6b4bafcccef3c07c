#pragma once
// A button: an ordered list of click actions, run in order when the element is clicked while usable.

#include <functional>
#include <vector>

#include "platform/PointerHandler.h"

namespace platform {

class Button : public Copyable<Button, PointerHandler> {
public:
    using Action = std::function<void()>;

    // A button that is not usable ignores presses (code may still call click()).
    bool usable() const { return usable_; }
    void setUsable(bool usable) { usable_ = usable; }

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    void clearActions() { actions_.clear(); }
    // Replaces every action by `action`.
    void setAction(Action action);
    std::size_t actionCount() const { return actions_.size(); }
    // Runs the actions as a click does (the test driver and keyboard shortcuts use it).
    void click();

    bool takesClicks() const override { return usable_; }
    void onClick() override { click(); }

private:
    bool usable_ = true;
    std::vector<Action> actions_;
};

}  // namespace platform
