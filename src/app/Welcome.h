#pragma once
// The welcome screen shown until the game's own screens take over: a greeting in every interface
// language, so fonts and text markup can be checked at a glance. The back key quits.

#include "platform/Controller.h"
#include "platform/Label.h"

namespace app {

class Welcome : public platform::Controller {
public:
    void bind(platform::LayoutBinder& bind) override;
    void update() override;

private:
    platform::Label* title_ = nullptr;
    platform::Element* languages_ = nullptr;
};

}  // namespace app
