// The update notice.
#include "shell/ObavijestUpdate.h"

#include "core/Konst.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/LayoutBinder.h"
#include "platform/LinkOpener.h"

void ObavijestUpdate::start()
{
    platform::LayoutBinder b(element());
    platform::Button* da = nullptr;
    b("updateDa", da);
    if (b.failed()) return fail(b.message());
    da->setAction([this] { UpdateIgre(); });
}

void ObavijestUpdate::UpdateIgre() { platform::LinkOpener::shared().open(Konst::updateIgreLink()); }
