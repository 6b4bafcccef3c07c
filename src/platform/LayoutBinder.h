#pragma once
// Binds references to elements of a layout by name, collecting every missing name into one message: for a
// screen's controller and for a component that needs elements of its panel.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Element.h"

namespace platform {

class LayoutBinder {
public:
    // `where` opens the message ("screen \"Single\"").
    LayoutBinder(Element& root, std::string where) : root_(root),
                                                     where_(std::move(where)) {}
    // For a component binding below its own element: the message names that element.
    explicit LayoutBinder(Element& root) : LayoutBinder(root, "element \"" + root.name() + "\"") {}

    // Sets `ref` to the element named `name` below the root (a path "A/B" also works), or for a component
    // type to that element's first component of the type. A missing one is recorded and `ref` becomes null.
    template <class T>
    void operator()(std::string_view name, T*& ref)
    {
        bindIn(root_, name, ref);
    }
    // The same for a name anywhere in the current screen, outside the root (a panel's keyboard, its page).
    template <class T>
    void fromScreen(std::string_view name, T*& ref)
    {
        bindIn(screenRoot(), name, ref);
    }
    // Sets `ref` to the root's own first component of type T (a button's own script).
    template <class T>
    void self(T*& ref)
    {
        ref = root_.get<T>();
        if (!ref) missing_.push_back("no " + typeName(typeid(T)) + " of its own");
    }

    Element& root() const { return root_; }
    bool failed() const { return !missing_.empty(); }
    // One line: where, then every missing reference.
    std::string message() const;

private:
    template <class T>
    void bindIn(Element& from, std::string_view name, T*& ref)
    {
        Element* e = from.find(name);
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
    Element& screenRoot() const;
    // A readable class name ("platform::Label") for messages.
    static std::string typeName(const std::type_info& type);

    Element& root_;
    std::string where_;
    std::vector<std::string> missing_;
};

}  // namespace platform
