// The language picker of the main menu: one button per language; the choice is stored under "jezik" and
// applied at once.
#pragma once

#include "platform/Component.h"

#include <functional>
#include <string_view>

// On the picker panel, whose buttons "btnEN", "btnNJ", "btnFR", "btnSR" and "btnHR" it wires.
class IzborJezika : public platform::Component {
public:
    void start() override;
    void onEnable() override;

    void EngleskiClick();
    void NjemackiClick();
    void FrancuskiClick();
    void SrpskiClick();
    void HrvatskiClick();

    // Runs after the picker has closed (the main menu refreshes its captions).
    std::function<void()> zatvoren;

private:
    // Sets stanje().tabla.jezik, stores it, switches the language and closes the picker.
    void Izaberi(std::string_view kod);
};
