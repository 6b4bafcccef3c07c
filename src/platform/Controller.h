#pragma once
// The component that runs a screen: built by the screen registry, attached to the screen's root element.

#include "platform/Component.h"

namespace platform {

class LayoutBinder;

class Controller : public Component {
public:
    // Binds the layout references: `bind("rijec1Txt", rijec1Txt);`. Called once after the layout is built and
    // before any component of the new screen wakes; a missing reference stops the load with its name.
    virtual void bind(LayoutBinder& bind) { (void)bind; }
};

}  // namespace platform
