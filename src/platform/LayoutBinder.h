#pragma once
// Binds a controller's references to elements of its screen by name, collecting every missing name.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Element.h"

namespace platform {

class LayoutBinder {
public:
    LayoutBinder(Element& root, std::string screen) : root_(root),
                                                      screen_(std::move(screen)) {}

    // Sets `ref` to the element named `name` (a path "A/B" also works), or for a component type to that
    // element's first component of the type. A missing one is recorded and `ref` becomes null.
    template <class T>
    void operator()(std::string_view name, T*& ref)
    {
        Element* e = root_.find(name);
        ref = nullptr;
        if (!e) {
            missing_.push_back("no element \"" + std::string(name) + "\"");
            return;
        }
        if constexpr (std::is_same_v<T, Element>) {
            ref = e;
        } else {
            ref = e->get<T>();
            if (!ref) missing_.push_back("element \"" + std::string(name) + "\" has no " + typeName(typeid(T)));
        }
    }

    Element& root() const { return root_; }
    bool failed() const { return !missing_.empty(); }
    // One line: the screen and every missing reference.
    std::string message() const;

private:
    // A readable class name ("platform::Label") for messages.
    static std::string typeName(const std::type_info& type);

    Element& root_;
    std::string screen_;
    std::vector<std::string> missing_;
};

}  // namespace platform
