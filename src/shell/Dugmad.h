// How the shell's buttons show that they can or cannot be pressed.
#pragma once

namespace platform {
class Button;
}

namespace Dugmad {

// Group alpha of a button that cannot be pressed: clearly faded against the night-blue backdrop.
inline constexpr float providnostOnemogucenog = 0.38f;

// Makes the button usable or not, and fades it (with its caption) while it is not.
void Omoguci(platform::Button& dugme, bool omoguceno);

}  // namespace Dugmad
