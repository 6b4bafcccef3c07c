// Sharing: the system takes the text (SystemShare), and a notice drawn with engine elements says so when it
// went to the clipboard.
#include "platform/ShareSheet.h"

#include "platform/Component.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/Routine.h"
#include "platform/SystemShare.h"

namespace platform {
namespace {

// Function-local storage is built on first use and shared by share(), which overwrites it, and
// lastText(), which hands out a reference to it.
std::string& lastSharedText()
{
    static std::string text;
    return text;
}

// Removes its notice after a while of real time (the game clock may stand still).
class ShareNotice : public Component {
public:
    void start() override { startRoutine(expire()); }

private:
    Routine expire()
    {
        co_await realSeconds(ShareSheet::kNoticeSeconds);
        element().destroy();
    }
};

void showNotice(Engine& engine, std::string_view text)
{
    // A second share within kNoticeSeconds replaces the notice still showing instead of stacking
    // another on top.
    if (Element* old = engine.survivors().child("ShareNotice")) old->destroy();
    Element& notice = engine.survivors().addChild("ShareNotice");
    notice.setSize({420, 64});
    // The offset follows the canvas height: with a visible height of 1920, y is -960 + 140 = -820.
    notice.setPosition({0, -engine.visibleCanvas().y / 2 + 140});
    notice.add<Picture>(Color{0.1f, 0.1f, 0.1f, 0.85f}).setCornerRadius(16);
    notice.add<ShareNotice>();
    Element& caption = notice.addChild("Text");
    caption.setSize({400, 56});
    caption.add<Label>(std::string(text), 28, Color::white());
}

}  // namespace

ShareResult ShareSheet::share(Engine& engine, std::string_view text, std::string_view notice)
{
    lastSharedText() = std::string(text);
    const ShareResult result = SystemShare::put(lastSharedText());
    if (result == ShareResult::CopiedToClipboard) showNotice(engine, notice);
    return result;
}

const std::string& ShareSheet::lastText() { return lastSharedText(); }

}  // namespace platform
