// Finger tracing on a 5 x 5 board, shared by every board screen: binds the tiles into stanje().tabla.dugme,
// shows a board's letters, switches the touch areas, follows the finger from tile to tile and colours
// the traced path. What a finished trace is worth is the screen's business.
#pragma once

#include "core/Util.h"
#include "platform/Color.h"
#include "single/Putanja.h"

#include <string>
#include <vector>

namespace platform {
class Element;
class Input;
}  // namespace platform
class DugmeClass;

class PracenjePrsta {
public:
    // What the finger did in this frame, as far as the screen must act on it.
    enum class Dogadjaj {
        Nista,     // nothing the screen needs to know
        Promjena,  // the path changed: redraw the traced word
        Podignut,  // the finger was lifted while lifting counts: score the trace
    };
    // Whether lifting the finger ends the trace (the round clock runs) or leaves it as it is.
    enum class Podizanje { Boduje,
        Ceka };
    // Which part of each tile catches the pointer.
    enum class Podrucje { CijeloPolje,
        UnutrasnjaSlika };

    static constexpr platform::Color bijela{1, 1, 1, 1};
    // Type size of a two-letter tile's text (a single letter keeps the layout's).
    static constexpr int kVelicinaDvoslova = 32;
    static constexpr platform::Color plava{0, 0, 1, 1};
    // A lifted trace that spelled no word shows red for this many frames, then white again.
    static constexpr platform::Color crvena{1, 0.42f, 0.42f, 1};
    static constexpr int kOkviraPromasaja = 24;

    // Binds the tiles "1" ... "25" below `tabla` (each with children "Text" and "Image") into
    // stanje().tabla.dugme; asserts with the missing name when the layout lacks one.
    void Inicijalizacija(platform::Element& tabla);

    // Shows a board's letters on the tiles (in bold), digraph digits in their two-letter form.
    static void PrikaziTablu(const Tabla& tabla);

    // Runs the touch steps of one frame (press, hold, lift) from the pointer and stanje().tabla.polje.
    Dogadjaj Korak(const platform::Input& input, Podizanje podizanje);
    // Korak, then the screen's answer: `promjena` when the path changed (redraw the traced word),
    // `podignut` when the finger was lifted while lifting counts (score the trace).
    template <class Promjena, class Podignut>
    void Korak(const platform::Input& input, Podizanje podizanje, Promjena promjena, Podignut podignut)
    {
        switch (Korak(input, podizanje)) {
            case Dogadjaj::Nista:
                break;
            case Dogadjaj::Promjena:
                promjena();
                break;
            case Dogadjaj::Podignut:
                podignut();
                break;
        }
    }

    // The tiles of the trace just lifted flash red: it spelled no word (a single tile is no trace and shows
    // nothing). Call before OcistiPut.
    void PokaziPromasaj();

    // The traced text: the letters of the traced tiles, in order (display form).
    std::string Rijec() const;
    const Putanja& putanja() const { return putanja_; }
    void OcistiPut() { putanja_.Ocisti(); }
    // Ends whatever trace is under way without scoring it: no path, every tile white, whole tiles catch
    // the pointer (a new board starts with nothing of the last one's trace).
    void Prekini();
    bool pocetak() const { return pocetak_; }

    // A new board: no tile is destroyed any more.
    static void NovaRunda();

    // Colours every tile white, then the tiles of the path blue.
    void ObojiPolja() const;
    static void PostaviPodrucje(Podrucje podrucje);

    // The tall-screen scale of the tile panel: 1 up to a 16:9 screen, smaller on taller ones.
    static float FaktorVisine(int sirina, int visina);
    // Scales `tabla` by FaktorVisine of the screen.
    static void OdrediVelicinuPolja(platform::Element& tabla, int sirina, int visina);

    // The tile record of cell k (1 ... 25).
    static DugmeClass& Dugme(int k);

private:
    Putanja putanja_;
    bool pocetak_ = false;
    int trenutnoPolje_ = 0;
    std::vector<int> promasaj_;  // the tiles showing red
    int okviraPromasaja_ = 0;    // frames they still do

    void UgasiPromasaj();
};
