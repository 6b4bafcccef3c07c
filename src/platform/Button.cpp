// Button click actions.
#include "platform/Button.h"

namespace platform {

void Button::setAction(Action action)
{
    actions_.clear();
    actions_.push_back(std::move(action));
}

void Button::click()
{
    // A copy: an action may replace the list (a dialog re-targets its own button).
    const std::vector<Action> actions = actions_;
    for (const Action& a : actions) a();
}

}  // namespace platform
