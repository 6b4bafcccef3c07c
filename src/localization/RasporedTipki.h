// The 30 letter keys shared by both on-screen keyboards: the letters of each language, where rows 2 and 3
// sit, which keys hide, and the French extra page.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Button;
class Element;
class Label;
class LayoutBinder;
}  // namespace platform

class RasporedTipki {
public:
    static constexpr int brojTipki = 30;

    // Binds the keys "tipke/0" … "tipke/29" below the binder's panel (each a button with a label "Text") and
    // the extra-letters key "dodatnaSlova", and makes every key found pass the letter it shows to `naTipku`.
    // What is missing is left in the binder.
    void Vezi(platform::LayoutBinder& b, std::function<void(const std::string&)> naTipku);

    // Lays the keys out for the language (any other code as English) and shows its base letters.
    void PodesiTastaturuNaJezik(std::string_view jezik);
    // Switches between the French base letters and the extra page.
    void DodatnaSlovaClick(std::string_view jezik);

    // The letters of keys 0 … 29 of a language ("" for a key without a letter).
    static const std::array<std::string_view, brojTipki>& Slova(std::string_view jezik);

    // The letters on the keys now.
    std::array<std::string, brojTipki> osnovnaSlova{};
    // True while the language's base letters are shown, false on the French extra page.
    bool francuskaTastatura = true;
    std::array<platform::Element*, brojTipki> tipke{};
    platform::Element* dodatnaSlovaButton = nullptr;

private:
    void Ispisi();
    std::array<platform::Label*, brojTipki> natpisi_{};
};
