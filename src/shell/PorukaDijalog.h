// The one-button message dialog of the main menu and the social panels: a text and an OK button that hides it.
#pragma once

#include "platform/Component.h"

#include <string>

namespace platform {
class Button;
class Label;
}  // namespace platform

// On the dialog panel, with the child label "text" and the button "dugme".
class PorukaDijalog : public platform::Component {
public:
    void awake() override;

    // Shows the dialog with `poruka` (plain text).
    void Prikazi(const std::string& poruka);
    void DugmeClick();
    // The text shown now.
    std::string Tekst() const;

private:
    platform::Label* text_ = nullptr;
    platform::Button* dugme_ = nullptr;
};
