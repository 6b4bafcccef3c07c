// Key layouts of the on-screen keyboards.
#include "localization/RasporedTipki.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"

namespace {

using NizSlova = std::array<std::string_view, RasporedTipki::brojTipki>;

// Row 1's keys keep their layout positions; rows 2 and 3 start at x = -216, 48 units apart.
constexpr float pocetakReda = -216, razmak = 48;
constexpr float red2Y = -15, red3Y = -74;
// The French extra page: row 1 hidden, rows 2 and 3 moved up.
constexpr float dodatniRed2Y = 15, dodatniRed3Y = -44, dodatniRed3X = -144;

// In each of these arrays the index is the key number: 0 to 9 are row 1, 10 to 19 row 2, 20 to 29
// row 3. The empty entries here, 19 and 27 to 29, are the keys PodesiTastaturuNaJezik hides for
// English, so the two must change together.
const NizSlova engleska{"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "A", "S", "D", "F", "G", "H", "J", "K", "L", "",
    "Z", "X", "C", "V", "B", "N", "M", "", "", ""};
const NizSlova njemacka{"Q", "W", "E", "R", "T", "Z", "U", "I", "O", "P", "A", "S", "D", "F", "G", "H", "J", "K", "L", "ß",
    "Y", "X", "C", "V", "B", "N", "M", "Ö", "Ä", "Ü"};
const NizSlova francuska{"A", "Z", "E", "R", "T", "Y", "U", "I", "O", "P", "Q", "S", "D", "F", "G", "H", "J", "K", "L", "M",
    "W", "X", "C", "V", "B", "N", "'", "", "", ""};
const NizSlova hrvatska{"Q", "W", "E", "R", "T", "Z", "U", "I", "O", "P", "A", "S", "D", "F", "G", "H", "J", "K", "L", "Đ",
    "Š", "X", "C", "V", "B", "N", "M", "Č", "Ć", "Ž"};
// Key 8 carries the Latin O, as on the players' phones.
const NizSlova srpska{"Љ", "Њ", "Е", "Р", "Т", "З", "У", "И", "O", "П", "А", "С", "Д", "Ф", "Г", "Х", "Ј", "К", "Л", "Ш",
    "Ђ", "Џ", "Ц", "В", "Б", "Н", "М", "Ч", "Ћ", "Ж"};
// The first ten entries are not seen, because DodatnaSlovaClick hides row 1; they keep the later
// letters at the right key numbers.
const NizSlova francuskaDodatna{"A", "Z", "E", "R", "T", "Y", "U", "I", "O", "P", "Ù", "Û", "Ü", "Ÿ", "À", "Â", "Æ", "É", "È",
    "Ê", "Ë", "Ï", "Î", "Ô", "Œ", "Ç", "€", "", "", ""};

}  // namespace

const NizSlova& RasporedTipki::Slova(std::string_view jezik)
{
    if (jezik == "NJ") return njemacka;
    if (jezik == "FR") return francuska;
    if (jezik == "HR") return hrvatska;
    if (jezik == "SR") return srpska;
    return engleska;
}

void RasporedTipki::Vezi(platform::LayoutBinder& b, std::function<void(const std::string&)> naTipku)
{
    for (int i = 0; i < brojTipki; ++i) {
        const std::string ime = "tipke/" + std::to_string(i);
        platform::Button* dugme = nullptr;
        platform::Label* natpis = nullptr;
        b(ime, tipke[i]);
        b(ime, dugme);
        b(ime + "/Text", natpis);
        natpisi_[i] = natpis;
        if (dugme && natpis) dugme->setAction([natpis, naTipku] { naTipku(natpis->text()); });
    }
    b("dodatnaSlova", dodatnaSlovaButton);
}

// First puts every key back to a full layout of three rows of ten, then hides and shifts keys for
// the language. The reset also undoes the extra page and whatever the previous language hid.
void RasporedTipki::PodesiTastaturuNaJezik(std::string_view jezik)
{
    const NizSlova& slova = Slova(jezik);
    for (int i = 0; i < brojTipki; ++i)
        osnovnaSlova[i] = std::string(slova[i]);
    for (int c = 0; c < 10; ++c) {
        tipke[c]->setActive(true);
        tipke[10 + c]->setActive(true);
        tipke[20 + c]->setActive(true);
        // Positions are set absolutely here, so the shifts added below do not pile up over
        // repeated calls.
        tipke[10 + c]->setPosition({pocetakReda + razmak * c, red2Y});
        tipke[20 + c]->setPosition({pocetakReda + razmak * c, red3Y});
    }
    dodatnaSlovaButton->setActive(false);
    float pomakReda2 = 0, pomakReda3 = 0;
    // An unknown code keeps the English letters but neither hides nor shifts a key.
    if (jezik == "EN") {
        for (int i : {19, 27, 28, 29})
            tipke[i]->setActive(false);
        // Half a key for each hidden key in the row centres it again. Nine keys in row 2 run from
        // -216 + 24 = -192 to 192; seven in row 3 run from -216 + 72 = -144 to 144.
        pomakReda2 = 24;
        pomakReda3 = 72;
    } else if (jezik == "FR") {
        for (int i : {27, 28, 29})
            tipke[i]->setActive(false);
        pomakReda3 = 72;
        dodatnaSlovaButton->setActive(true);
    }
    for (int c = 0; c < 10; ++c) {
        tipke[10 + c]->setPosition(tipke[10 + c]->position() + platform::Vec2{pomakReda2, 0});
        tipke[20 + c]->setPosition(tipke[20 + c]->position() + platform::Vec2{pomakReda3, 0});
    }
    francuskaTastatura = true;
    Ispisi();
}

// A toggle steered by francuskaTastatura: when the extra page is showing, the base layout is
// rebuilt, which sets the flag back to true. The code is not checked on the way to the extra page;
// the button leading here is shown only for "FR".
void RasporedTipki::DodatnaSlovaClick(std::string_view jezik)
{
    if (!francuskaTastatura) {
        PodesiTastaturuNaJezik(jezik);
        return;
    }
    for (int i = 0; i < brojTipki; ++i)
        osnovnaSlova[i] = std::string(francuskaDodatna[i]);
    for (int c = 0; c < 10; ++c) {
        tipke[c]->setActive(false);
        tipke[10 + c]->setPosition({pocetakReda + razmak * c, dodatniRed2Y});
        tipke[20 + c]->setPosition({dodatniRed3X + razmak * c, dodatniRed3Y});
    }
    // Row 3 has seven letters on this page as well, and starting at -144 it ends at -144 + 6 * 48
    // = 144.
    for (int i : {27, 28, 29})
        tipke[i]->setActive(false);
    francuskaTastatura = false;
    Ispisi();
}

// Since a key passes on the text of its label, this also changes what the keys type. osnovnaSlova
// has to be filled beforehand.
void RasporedTipki::Ispisi()
{
    for (int i = 0; i < brojTipki; ++i)
        natpisi_[i]->setText(osnovnaSlova[i]);
}
