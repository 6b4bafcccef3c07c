// What a board screen asks of the parts of the game that live outside it: the score upload, the
// rating-prompt counter, the full-screen advertisement, and the presence connection's poll and
// keep-alive. The screen decides when to call (and guards each call by the login state); an
// implementation decides how.
#pragma once

#include "webapi/RazlogPrijave.h"
#include "webapi/TabelaPoena.h"

#include <string>

namespace platform {
class Component;
class Element;
}  // namespace platform

class IgraVeze {
public:
    // The screen that calls: request routines run on `vlasnik` and end with it; the presence poll shows
    // the game-invitation banner and the friend-request notice (either may be null).
    struct Ekran {
        platform::Component* vlasnik = nullptr;
        platform::Element* pozivZaIgruEkran = nullptr;
        platform::Element* pozivZaPrijateljstvo = nullptr;
    };

    virtual ~IgraVeze() = default;

    // Called once when the screen starts, before any other call.
    virtual void Pocni(const Ekran& ekran) = 0;

    // Sends the result of a finished game to a score table, with the second value
    // (the level reached, or 1 won / 0 lost), together with stanje().profil.poeni.
    virtual void PosaljiPoene(TabelaPoena tabela, int pobjeda) = 0;
    // Reports to the backend that the opponent of the match (stanje().mec.kartaMeca) made claims the board does
    // not allow; `razlog` names them ("poeni,prerano,bonus").
    virtual void PrijaviVaranje(const std::string& razlog) = 0;
    // Saves the player's coins, stocks, level and experience to the backend (after a power-up is used or a
    // reward granted).
    virtual void PosaljiData() = 0;
    // Reports a hidden word (stored form, of the interface language) from the round's review.
    virtual void PrijaviRijec(const std::string& rijec, RazlogPrijave razlog) = 0;
    // Counts one played game for the rating prompt.
    virtual void DodajOdigranuPartiju() = 0;

    // The main menu's banner advertisement goes away when a game screen starts.
    virtual void UnistiBanerGlavnogMenija() = 0;
    // The matchmaking screen's banner goes away when the match screen starts.
    virtual void UnistiBanerMultiplayera() = 0;
    // The full-screen advertisement, made with its request in Pocni (a new one each visit): load it at game
    // over, show it on the way out through the end button if it has loaded.
    virtual void UcitajOglas() = 0;
    virtual bool OglasUcitan() const = 0;
    virtual void PrikaziOglas() = 0;

    // Presence connection stanje().veza.server: one poll for invitations and notices (every 1 s on a board
    // screen), the keep-alive (every 15 s), and a new connection after a resume (true when connected
    // and subscribed).
    virtual void ReceiveDataServer1() = 0;
    virtual void OdrzavajVezu() = 0;
    virtual bool PonovoPovezi() = 0;
    // Closes the presence connection and drops stanje().veza.server, if there is one (application paused).
    virtual void ZatvoriVezu() = 0;
};
