// A text field of the login window: a button that opens the keyboard, the typed text, and the placeholder
// shown while it is empty. Both account panels keep their fields and primary button the same way.
#pragma once

#include "platform/Color.h"

#include <span>
#include <string>

namespace platform {
class Button;
class Label;
class Picture;
class LayoutBinder;
}  // namespace platform

struct PoljeUnosa {
    // The field whose keyboard is open, and the others.
    static constexpr platform::Color svijetloZuta{1, 1, 163.0f / 255, 1};
    static constexpr platform::Color bijela{1, 1, 1, 1};
    // The primary button's caption while it can and cannot be pressed; the create-account caption while
    // the login may be sent. A primary button that cannot be pressed is tinted a dull slate instead of
    // faded, so that its pale caption stays readable on it.
    static constexpr platform::Color zuta{1, 0.92f, 0.016f, 1};
    static constexpr platform::Color siva{0xae / 255.0f, 0xb6 / 255.0f, 0xcc / 255.0f, 1};
    static constexpr platform::Color tintaOnemogucenog{0x8a / 255.0f, 0x8f / 255.0f, 0xa3 / 255.0f, 1};
    static constexpr platform::Color blijedoZuta{1, 1, 140.0f / 255, 1};

    // Binds the field button `dugme` with its text and placeholder labels.
    void Vezi(platform::LayoutBinder& b, const char* dugme, const char* tekst, const char* podloga);

    // Characters of the shown text (a password shows one star per character).
    std::size_t Duzina() const;

    platform::Button* dugme = nullptr;
    platform::Picture* slika = nullptr;
    platform::Label* tekst = nullptr;
    platform::Label* podloga = nullptr;

    // Placeholders shown exactly while their field is empty; without an open keyboard every field white.
    static void Osvjezi(std::span<PoljeUnosa> polja, bool tastaturaOtvorena);
    // Tints `otvoreno` light yellow and the others white.
    static void Oznaci(std::span<PoljeUnosa> polja, const PoljeUnosa& otvoreno);
    // The primary button usable or not: bright with a yellow caption, or slate with a pale one.
    static void Primarno(platform::Button& dugme, platform::Label& natpis, bool omoguceno);
};
