// The presence poll every screen runs on stanje().veza.server: it reads the connection, hands each waiting entry
// to the handlers of its code and marks the entry consumed ("0|0"). A screen adds only its own codes and
// runs ReceiveData on its own timer.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class Element;
}

class PrijemPrisustva {
public:
    using Polja = std::vector<std::string>;
    using Obrada = std::function<void(const Polja&)>;

    // `obrada` gets the entries of code `kod` whose recipient (field 2) is the own id; handlers of one code
    // run in the order they were added.
    void Na(std::string kod, Obrada obrada);
    // The same for entries addressed to nobody in particular (the hub's answers "BI" and "PR").
    void NaSve(std::string kod, Obrada obrada);
    // "DP" for the own id, as the main menu and the board screens take it: `skiniZahtjeve` downloads the
    // friend requests and the friend-request notice `obavijest` (may be null) shows, never to a guest.
    void NaDP(std::function<void()> skiniZahtjeve, platform::Element* obavijest);

    // One poll. Nothing while stanje().veza.serverPovezan is false or there is no client. Entries consumed by an
    // earlier poll are dropped first, then new ones are read.
    void ReceiveData();
    // Called by a handler: the poll ends after the entry being handled; the rest wait for the next poll
    // (of whichever screen comes next).
    void Prekini() { prekinuto_ = true; }

private:
    struct Obrade {
        bool svima = false;
        std::vector<Obrada> lista;
    };
    void Dodaj(std::string kod, Obrada obrada, bool svima);

    std::map<std::string, Obrade, std::less<>> obrade_;
    bool prekinuto_ = false;
};
