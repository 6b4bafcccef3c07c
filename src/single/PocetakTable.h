// The start that every board screen ("Single", "MP_Classic", "MP_VersusCPU") shares: the outside services
// started with the screen, English when no language was chosen yet (a screen started straight, by a test
// or the demo player), the round review's word reports for a registered player, the board's sounds and
// the points badge's pictures. Each screen lays out and wires its own panels around it.
#pragma once

class Igra;
class IgraVeze;
class PregledMeca;
namespace platform {
class Controller;
class Element;
}  // namespace platform

class PocetakTable {
public:
    PocetakTable() = delete;

    // The board screen's parts the start touches; all outlive the screen's start.
    struct Ekran {
        platform::Controller& vlasnik;
        IgraVeze& veze;
        Igra& igra;
        PregledMeca& pregledMeca;
        platform::Element& animiraniPoeni;
        // The presence poll's invitation banner and friend-request notice (either may be null).
        platform::Element* pozivZaIgruEkran = nullptr;
        platform::Element* pozivZaPrijateljstvo = nullptr;
    };

    // Call first thing in the screen's start().
    static void Pocni(const Ekran& ekran);
};
