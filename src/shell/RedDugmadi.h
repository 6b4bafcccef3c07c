// A row of buttons that shows only some of them: the shown ones sit side by side, centred on the row.
#pragma once

#include <initializer_list>

namespace platform {
class Element;
}

namespace RedDugmadi {

// Places the active elements of `red` left to right (in the given order) with `razmak` units between them,
// the whole row centred on x = 0 of their parent; their heights are kept.
void Centriraj(std::initializer_list<platform::Element*> red, float razmak);

}  // namespace RedDugmadi
