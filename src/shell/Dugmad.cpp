// Enabled and disabled buttons.
#include "shell/Dugmad.h"

#include "platform/Button.h"
#include "platform/Element.h"

namespace Dugmad {

void Omoguci(platform::Button& dugme, bool omoguceno)
{
    dugme.setUsable(omoguceno);
    dugme.element().setAlpha(omoguceno ? 1.0f : providnostOnemogucenog);
}

}  // namespace Dugmad
