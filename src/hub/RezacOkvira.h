// The receive cutter of the hub client: cuts "__J2P__…__J3K__" frames out of the receive buffer, answers
// acknowledged payloads, drops repeated copies and recognises acknowledgements. Pure text handling, so the
// fuzz target compiles it alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct RezacOkvira {
    RezacOkvira() = delete;

    // Frames cut per call; the rest waits in the buffer for the next call, even when no bytes arrive.
    static constexpr int najviseOkvira = 30;

    // The numbering of the room payloads a connection has seen: numbering mark and the last number.
    struct Brojevi {
        std::string oznaka;
        int zadnji = 0;
    };

    // What the caller must do after a cut (NoobHub::receiveData does it).
    struct Ishod {
        // Texts acknowledged by an arriving "JPr|" + text: remove every waiting record with that text.
        std::vector<std::string> potvrdjene;
        // Acknowledgements to queue on this client, in order ("JPr|" + payload).
        std::vector<std::string> zaPotvrdu;
    };

    // Cuts at most 30 frames from the front of receiveMsg. Each payload that is not an acknowledgement and
    // not already in primljeneUnikatne is appended to poruke; an acknowledged one ("|V-" inside) is added
    // to primljeneUnikatne and, unless field 1 is igracID, answered once. Text before a start marker goes
    // with its frame; an end marker that comes before any start marker (a stale tail, e.g. after clearData
    // emptied the buffer mid-frame) is dropped with the text before it. Invalid UTF-8 in a payload becomes
    // U+FFFD, as a decoder would make it; characters split between reads are joined intact first.
    // A numbered room payload "Br|mark|n|payload" counts as its payload and moves `brojevi` on; one whose
    // number of the same mark was seen already (a replay that overlaps) is dropped, as is a malformed one.
    // Cost: linear in the bytes cut, plus one scan of primljeneUnikatne per acknowledged payload.
    static Ishod Izrezi(std::string& receiveMsg, std::string_view igracID, std::vector<std::string>& primljeneUnikatne,
        std::vector<std::string>& poruke, Brojevi& brojevi);

    // The text with every invalid UTF-8 sequence replaced by U+FFFD.
    static std::string PopraviUtf8(std::string_view tekst);
};
