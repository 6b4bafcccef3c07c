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
}  // namespace platform

class RasporedTipki {
public:
    static constexpr int brojTipki = 30;

    // Finds the keys "tipke/0" … "tipke/29" of `panel` (each a button with a child label "Text") and the
    // extra-letters key "dodatnaSlova", and makes every key pass the letter it shows to `naTipku`.
    // False, with `greska` naming what is missing, when the panel lacks any of them.
    bool Pronadji(platform::Element& panel, std::function<void(const std::string&)> naTipku, std::string& greska);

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
