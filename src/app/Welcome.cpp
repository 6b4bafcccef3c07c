// The welcome screen's controller.
#include "app/Welcome.h"

#include "platform/Engine.h"
#include "platform/LayoutBinder.h"

namespace app {

// Binds two layout elements by name and quits the engine when the back key is pressed.
void Welcome::bind(platform::LayoutBinder& bind)
{
    bind("Title", title_);
    bind("Languages", languages_);
}

void Welcome::update()
{
    if (engine().input().backPressed()) engine().quit();
}

}  // namespace app
