#pragma once
// What the browser build's test hooks ask of the running game, answered as JSON text: which screen is
// shown, where an element is on the screen and whether it takes taps, its label's text, the language, who
// is logged in and the board's hidden words. It only looks: the tests act through the browser's own input.

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace app {

class PageProbe {
public:
    explicit PageProbe(platform::Engine& engine) : engine_(engine) {}

    // `question` with its `argument` (an element's name for "element" and "text"):
    //   "screen"   -> "Main_Menu"
    //   "element"  -> {"x":..,"y":..,"width":..,"height":..} in screen pixels, or null when not shown
    //   "text"     -> the element's label text, or null
    //   "taps"     -> whether a press on the shown element would reach a click handler, or null when not shown
    //   "language" -> "EN", or null before one is picked
    //   "login"    -> the logged-in player's name, or null
    //   "board"    -> {"paths":[[1,2,..],..],"found":[false,..],"tiles":[rect of tile 1,..]}, or null off a board
    // An unknown question is answered null.
    std::string answer(std::string_view question, std::string_view argument) const;

private:
    std::string element(std::string_view name) const;
    std::string taps(std::string_view name) const;
    std::string board() const;

    platform::Engine& engine_;
};

}  // namespace app
