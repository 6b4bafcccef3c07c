// The rematch of a match against a player, offered on the match-end panel. A player who presses "Rematch"
// tells the other in the old room ("Rev"); once both have pressed, in either order or at once, each asks the
// hub for the rematch with the finished match's ticket (HubPoruke::KanalRevansa), and the hub's pairing
// ("MPo", a new room and ticket) starts the next match on both screens. A press the other does not answer
// within 15 s expires with a note, and leaving the panel declines ("RevNe").
#pragma once

#include "platform/Component.h"

#include <string>
#include <string_view>

class Mec;

namespace platform {
class Element;
class Label;
}  // namespace platform

class Revans {
public:
    // Seconds a press waits for the other player's.
    static constexpr double rok = 15;

    // The match screen is up: finds the panel's button and note and wires the button.
    void Pocni(Mec& mec);
    // The panel's end button has appeared: "Rematch" beside it, when this match has a ticket to ask with.
    void Ponudi();
    // The button: asks for the rematch.
    void Pritisni();
    // A payload of the match connection that belongs to the rematch ("Rev", "RevNe" and the hub's "MPo"):
    // handled and true, or false for the match to handle.
    bool Primi(std::string_view poruka);
    // The opponent left or withdrew: no rematch any more.
    void Odbijen();
    // This player leaves the panel: the opponent is told, when it could still ask.
    void Napusti();

    // For the demo player: over (expired, declined or started), and started (the next match is loading).
    bool gotov() const { return gotov_; }
    bool pokrenut() const { return pokrenut_; }

private:
    void Trazi();
    void Istekao();
    void Zavrsi(const char* kljuc);
    void Napomena(const char* kljuc);
    void Reci(std::string_view kod) const;
    void Pokreni(std::string_view mpo);

    Mec* mec_ = nullptr;
    platform::Element *dugme_ = nullptr, *kraj_ = nullptr;
    platform::Label* napomena_ = nullptr;
    platform::TimerId timer_ = 0;
    // The finished match's ticket; the rematch is asked with it and the old room is left for it.
    std::string karta_;
    bool ponudjen_ = false, pritisnuo_ = false, suparnikPritisnuo_ = false, trazi_ = false, gotov_ = false,
         pokrenut_ = false, odbijen_ = false;
};
