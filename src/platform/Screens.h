#pragma once
// The registry of screens by name: how each is built (layout asset, builder code, controller).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Controller.h"
#include "platform/Element.h"

namespace platform {

struct ScreenDefinition {
    // The layout asset assets/layouts/<layout>.json built under the screen's root; empty for none.
    std::string layout;
    // Code that builds (more of) the screen under its root after the layout; may be empty.
    std::function<void(Element& root)> build;
    // Makes the screen's controller (attached to the root); may be empty.
    std::function<std::unique_ptr<Controller>()> controller;
};

class Screens {
public:
    // Registers (or replaces) the screen `name`.
    void add(std::string name, ScreenDefinition definition);
    const ScreenDefinition* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    // The screen a program starts with when it is told nothing else.
    const std::string& first() const { return first_; }
    void setFirst(std::string name) { first_ = std::move(name); }

private:
    std::map<std::string, ScreenDefinition, std::less<>> screens_;
    std::string first_;
};

}  // namespace platform
