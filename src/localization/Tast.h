// The field keyboard: types one text field of the login, account-creation and add-friend panels at a time,
// storing the text after every key press where its input kind says.
#pragma once

#include "localization/RasporedTipki.h"
#include "platform/Component.h"

#include <string>

namespace platform {
class Label;
}

// The texts the account-creation panel collects (input kinds 2 to 4).
struct UnosNaloga {
    std::string korisnik;
    std::string sifra1;
    std::string sifra2;
};

// On the keyboard panel; the panel holds the keys "tipke/0" … "tipke/29", "dodatnaSlova", "brisanje" and
// "zatvori".
class Tast : public platform::Component {
public:
    // Where the text of each input kind goes.
    enum VrstaUnosa { ImeIgraca = 0,
        SifraIgraca = 1,
        NoviKorisnik = 2,
        NovaSifra1 = 3,
        NovaSifra2 = 4,
        ImePrijatelja = 5 };

    void update() override;

    // Opens the keyboard for one field: shows the panel, lays the keys out for stanje().tabla.jezik. The label is
    // not rewritten until the first key press.
    void Tastatura(platform::Label* unosTxt, std::string pocetniTekst, int vrstaUnosa, int maxBrojSlova,
        bool skrivenaSlova, bool velSlovo);
    void TipkaSlovoClick(const std::string& slovo);
    void Brisanje_Click();
    void DodatnaSlovaClick();
    // Hides the panel; every key press has already been stored.
    void Zatvori();
    void PodesiTastaturuNaJezik();
    // Shows the text, one "*" per character for a hidden field while stanje().profil.sakrijSifru is set.
    void IspisiText(platform::Label* label, const std::string& tekst) const;
    void AzurirajVarijable(const std::string& tekst);

    // The account-creation panel's texts; kinds 2 to 4 store nothing while it is not set.
    UnosNaloga* kreiraj = nullptr;

    platform::Label* unosTxt = nullptr;
    std::string tekst;
    int vrstaUnosa = -1;
    int maxBrojSlova = 12;
    bool skrivenaSlova = false;
    bool velSlovo = false;
    RasporedTipki raspored;

private:
    // Binds the keys the first time the keyboard opens; false after fail() when the panel lacks one.
    bool Pripremi();
    bool pripremljena_ = false;
};
