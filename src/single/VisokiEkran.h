// The height a screen taller than 16:9 frees on a board screen: once the board rule has shrunk the board and
// the panels around it, the board moves to the middle of the space between what lies above and below it.
#pragma once

#include <vector>

namespace platform {
class Element;
}

class VisokiEkran {
public:
    struct Dijelovi {
        platform::Element* iznad = nullptr;     // the lowest panel above the board (the word rows)
        std::vector<platform::Element*> ispod;  // the row below it (its highest element counts)
        platform::Element* tabla = nullptr;     // the board, already scaled
        std::vector<platform::Element*> preko;  // panels lying exactly over the board, moved with it
    };
    // Nothing changes on a screen where the board keeps its laid-out size.
    static void SrediTablu(const Dijelovi& d);
};
