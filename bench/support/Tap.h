// Pointer presses of the frame benchmarks, one frame per pointer event as a finger gives them.
#pragma once

#include "platform/Element.h"
#include "platform/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// The centre of a visible element; a missing or hidden one ends the benchmark with its name.
inline platform::Vec2 VisibleCentre(platform::Engine& e, const std::string& name)
{
    platform::Element* el = e.find(name);
    if (!el || !el->activeInHierarchy()) {
        std::fprintf(stderr, "no visible element %s\n", name.c_str());
        std::exit(1);
    }
    return el->worldCenter();
}

// Moves onto the element and presses (two frames); the release is the caller's, so that it can time it.
inline platform::Vec2 PressOn(platform::Engine& e, const std::string& name)
{
    const platform::Vec2 p = VisibleCentre(e, name);
    e.input().queuePointerMove(p);
    e.step();
    e.input().queuePointerDown(p);
    e.step();
    return p;
}

// A whole tap: move, press, release, a frame each.
inline void Tap(platform::Engine& e, const std::string& name)
{
    const platform::Vec2 p = PressOn(e, name);
    e.input().queuePointerUp(p);
    e.step();
}

}  // namespace bench
