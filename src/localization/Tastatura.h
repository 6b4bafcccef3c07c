// The guest-name keyboard of the main menu: the player types a display name and confirms it with OK, which
// starts a guest login under an id made from that name.
#pragma once

#include "localization/RasporedTipki.h"
#include "platform/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Label;
}

// On the keyboard panel; the panel holds the keys "tipke/0" … "tipke/29", "dodatnaSlova", "brisanje", "ok"
// and the name label "unosTxt".
class Tastatura : public platform::Component {
public:
    // Longest guest id kept: "gst_" + name + run time, cut here.
    static constexpr std::size_t najduziID = 25;
    static constexpr const char* zadanoIme = "Player";

    void onEnable() override;
    void onDisable() override;

    void TipkaSlovoClick(const std::string& slovo);
    void Brisanje_Click();
    void DodatnaSlovaClick();
    // Sets stanje().profil.igracIme and igracID from the name, stores it and starts the guest login.
    void OK_Click();
    void PodesiTastaturuNaJezik();
    // The name last typed ("GostIme"), cleaned, into the label.
    void UcitajPrefs();
    void SnimiPrefs();

    // "gst_" + ime + the run time as the shortest decimal that reads back as the same float, cut to 25
    // characters.
    static std::string GostID(std::string_view ime, float sekunde);

    // Set by the main menu: its name cleaning and its guest login.
    std::function<std::string(std::string_view)> provjeriIme;
    std::function<void()> loginGost;

    platform::Label* unosTxt = nullptr;
    RasporedTipki raspored;

private:
    // Binds the keys the first time; false after fail() when the panel lacks one.
    bool Pripremi();
    // The label's text as typed (it is shown escaped).
    std::string ime_;
    bool pripremljena_ = false;
};
