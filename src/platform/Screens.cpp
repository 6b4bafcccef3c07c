// The screen registry.
#include "platform/Screens.h"

namespace platform {

void Screens::add(std::string name, ScreenDefinition definition)
{
    // Must precede the move of `name` below; a non-empty setFirst() name stays.
    if (first_.empty()) first_ = name;
    screens_[std::move(name)] = std::move(definition);
}

const ScreenDefinition* Screens::find(std::string_view name) const
{
    // The map's std::less<> compares the view directly, without a temporary string.
    auto it = screens_.find(name);
    return it == screens_.end() ? nullptr : &it->second;
}

}  // namespace platform
