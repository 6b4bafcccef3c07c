// The result panel of both match screens: the result picture of the player's language grows and fades in;
// a round result fades out again, a match result grants the rewards, shows them on badges and finally
// shows the end button.
#pragma once

#include "core/ZasticeneVrijednosti.h"
#include "online/Protivnik.h"
#include "platform/Component.h"

#include <array>
#include <functional>
#include <string>

namespace platform {
class Element;
class Label;
class Picture;
}  // namespace platform

// Sits on the result picture (a child of the panel svePogodjeno); showing the panel starts the
// presentation for stanje().mec.vrstaPoruke, hiding it stops the presentation.
class ZavrsiliSteNivoMP : public platform::Copyable<ZavrsiliSteNivoMP> {
public:
    // Picture names per language, indexed "EN" 0, "NJ" 1, "FR" 2, "SR" 3, "HR" 4.
    using Slike = std::array<std::string, 5>;
    // "mp_<set>_<language>".
    static Slike Skup(const std::string& ime);

    // The language index of stanje().tabla.jezik: 0 for a language outside the five and for none.
    static int IndeksJezika();
    // The online rules for a won match: with the opponent gone, 1, 2 or 3 units of dodajCoinsPrekinuta
    // ("+5", "+10", "+15") by the rounds this player had won (none from 3 on); otherwise "+20" and
    // dodajCoinsPobjeda; experience = the match points.
    static Protivnik::Nagrada NagradaMP();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    Slike pobjedaRunda = Skup("pobjedaRunda"), pobjedaIgra = Skup("pobjedaIgra"), nerjeseno = Skup("nerjeseno"),
          izgubljenaRunda = Skup("izgubljenaRunda"), izgubljenaIgra = Skup("izgubljenaIgra");
    // The level-up picture per language ("EN", "NJ", "FR", "HR", "SR").
    std::string osvojenLevel_EN = "osvojen_level_EN", osvojenLevel_NJ = "osvojen_level_NJ",
                osvojenLevel_FR = "osvojen_level_FR", osvojenLevel_HR = "osvojen_level_HR",
                osvojenLevel_SR = "osvojen_level_SR";

    // Found by name below the panel when the component wakes: "ButtonKraj", "dodatakCoins",
    // "dodatakXP", "dodatakCoinsTxt", "dodatakXPTxt", "osvojenLevel".
    platform::Picture* slika = nullptr;
    platform::Element* button = nullptr;
    platform::Element *dodatakCoins = nullptr, *dodatakXP = nullptr;
    platform::Label *dodatakCoinsTxt = nullptr, *dodatakXPTxt = nullptr;
    platform::Picture* osvojenLevel = nullptr;

    // Set by the match screen: the rewards of a won match (online rules unless set) and the save of the
    // player's data to the backend.
    std::function<Protivnik::Nagrada()> nagrada;
    std::function<void()> sacuvaj;
    // Set by the opponent: the end button has just appeared (a match against a player offers a rematch).
    std::function<void()> krajPrikazan;

    ZasticeneVrijednosti sifra;

private:
    platform::Routine Animacija();
    platform::Routine Pojavi(platform::Element& bedz);
    platform::Routine NivoPaKraj();
    void Sacuvaj();

    float xpX_ = 102;
};
