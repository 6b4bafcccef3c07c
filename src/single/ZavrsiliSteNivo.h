// The level-complete banner: grows and fades in, hands over to the points count-up, fades out after it.
#pragma once

#include "platform/Component.h"

#include <string>

namespace platform {
class Picture;
}

// Shown with its panel when all three words of a level are found. It talks to the count-up only through
// stanje().tabla.animZavrsiliNivo: set after the entrance plus 2 s, cleared by the count-up when it is done.
class ZavrsiliSteNivo : public platform::Copyable<ZavrsiliSteNivo> {
public:
    void awake() override;
    void onEnable() override;

    // The banner picture of each language.
    std::string sprZavrsiliNivo_EN = "zavrsili_nivo_EN";
    std::string sprZavrsiliNivo_NJ = "zavrsili_nivo_NJ";
    std::string sprZavrsiliNivo_FR = "zavrsili_nivo_FR";
    std::string sprZavrsiliNivo_HR = "zavrsili_nivo_HR";
    std::string sprZavrsiliNivo_SR = "zavrsili_nivo_SR";
    // The banner's own picture (on this element).
    platform::Picture* slika = nullptr;

private:
    platform::Routine Animacija();
};
