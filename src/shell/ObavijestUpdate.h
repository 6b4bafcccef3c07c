// The update notice: shown instead of the mode picker when the hub announces a newer game version.
#pragma once

#include "platform/Component.h"

// On the notice panel; wires its "yes" button "updateDa".
class ObavijestUpdate : public platform::Component {
public:
    void start() override;
    // Opens the game's store page.
    void UpdateIgre();
};
