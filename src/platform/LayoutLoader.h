#pragma once
// Builds a screen's element tree from its layout asset (assets/layouts/<name>.json).
//
// The file is one JSON object {"elements": [ ... ]}; each element is an object with the keys
//   name, tag, active, position [x, y], size [w, h], pivot [x, y], scale [x, y] or s, rotation, alpha,
//   catchPointer, picture {color, image, radius}, label {text, size, color, font, align, valign, wrap},
//   rawPicture {color}, button {usable}, toggle {on, checkmark}, components [names], children [ ... ].
// Colours are "#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b, a] in 0..1. An unknown key, a wrong type,
// an unknown component or a missing picture fails the load with a message naming the file and the element.

#include <string_view>

#include "platform/Element.h"
#include "base/Result.h"

namespace platform {

class Engine;

// Adds the elements of layout `name` under `root`.
base::Status buildLayout(Engine& engine, Element& root, std::string_view name);
// The same from JSON text; `source` names it in messages.
base::Status buildLayoutFromText(Engine& engine, Element& root, std::string_view json, std::string_view source);

}  // namespace platform
