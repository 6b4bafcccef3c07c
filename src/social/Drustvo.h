// What the social panels of the main menu share: translations, the avatar pictures, the menu banner
// while a panel is open.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
class Button;
class Component;
class Element;
class Label;
class Picture;
}  // namespace platform
class Main_Menu;

namespace Drustvo {

// The translation of `kljuc`, or empty.
std::string Prevod(const char* kljuc);
// Sets label's text to the translation of kljuc (markup of the translation table kept).
void Prevedi(platform::Label* label, const char* kljuc);
// The button plays the key-click sound and then does akcija (any earlier action is replaced).
void Klik(platform::Button* dugme, std::function<void()> akcija);
// The main-menu banner hides while a panel is open and comes back after.
void SakrijBaner();
void PrikaziBaner();
// The first Label / Picture / Button on `e` or below it, or nullptr.
platform::Label* PrviLabel(platform::Element& e);
// The main-menu controller of the screen `c` belongs to, or nullptr on another screen.
Main_Menu* GlavniMeni(const platform::Component& c);

}  // namespace Drustvo
