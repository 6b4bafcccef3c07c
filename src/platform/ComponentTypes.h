#pragma once
// Component kinds a layout file may name ("components": ["PointerData"]), registered by the game.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace platform {

class ComponentTypes {
public:
    template <class T>
    void add(std::string name)
    {
        makers_[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    // A new component of the kind `name`, or nullptr when no such kind is registered.
    std::unique_ptr<Component> make(std::string_view name) const
    {
        auto it = makers_.find(name);
        return it == makers_.end() ? nullptr : it->second();
    }

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> makers_;
};

}  // namespace platform
