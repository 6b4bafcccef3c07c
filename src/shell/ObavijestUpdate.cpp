// The update notice.
#include "shell/ObavijestUpdate.h"

#include "core/Konst.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/LinkOpener.h"

#include <stdexcept>

// Wires the notice when it starts: a press on the yes button goes through UpdateIgre to the link
// from Konst, and a layout without that button ends in an exception.
void ObavijestUpdate::start()
{
    platform::Element* da = element().find("updateDa");
    if (!da || !da->get<platform::Button>()) throw std::runtime_error("update notice \"" + element().name() + "\" lacks the button updateDa");
    da->get<platform::Button>()->setAction([this] { UpdateIgre(); });
}

void ObavijestUpdate::UpdateIgre() { platform::LinkOpener::shared().open(Konst::updateIgreLink()); }
