// The list of incoming friend requests (stanje().drustvo.zahtjevi): each row accepts or declines one request; the
// requester leaves the list at once, whatever the backend answers.
#pragma once

#include "webapi/Baza.h"
#include "platform/Component.h"
#include "platform/Routine.h"

#include <string>
#include <vector>

namespace platform {
class Element;
class Label;
}  // namespace platform

class ListaZahtjeva : public platform::Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void KreirajZahtjev(const std::string& ime, int slika);
    void PrihvatiClick(const std::string& ime);
    void OdbijClick(const std::string& ime);
    void btnIzadjiClick();
    platform::Routine UbaciZahtjev(std::string ime);
    platform::Routine IzbrisiZahtjev(std::string ime);

    Baza baza;

private:
    // Shows a row per request; an empty list says that none wait, or closes once its last request is
    // answered (zatvoriPrazno).
    void Napravi(bool zatvoriPrazno);
    void Brisi();

    platform::Element *Zahtjev = nullptr, *parent = nullptr, *pozivZaPrijateljstvo = nullptr;
    platform::Label *btnIzadji = nullptr, *nemaZahtjeva = nullptr;
    std::vector<platform::Element*> zahtjevLista;
};
