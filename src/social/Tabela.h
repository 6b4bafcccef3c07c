// The leaderboard panel of the main menu: single-player and online tables for the day, week, month and all
// time in the interface language, five ranked rows a page, the own row in yellow, answers kept for 60 s.
#pragma once

#include "webapi/Baza.h"
#include "platform/Component.h"
#include "platform/Routine.h"

#include <array>
#include <string>

namespace platform {
class Button;
class Element;
class Label;
class Picture;
}  // namespace platform

class Tabela : public platform::Component {
public:
    static constexpr int redovaNaStrani = 5;
    static constexpr int slotova = 102;
    // Seconds an answer is shown again without a new download.
    static constexpr double vazenje = 60;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void KojaTabelaClick(int tabela);
    void KojiPeriodClick(int period);
    void DugmeLijevoClick();
    void DugmeDesnoClick();
    void IzlazakClick();
    platform::Routine PrimiPoene();
    void PopuniTabelu(int prviRang);
    void ProvjeraLijevoDesno(int prviRang);
    void BrisiTabelu();

    // "EN11": the language code of stanje().tabla.jezik, the table and the period.
    std::string Kljuc() const;

    int kojaTabela = 1;
    int kojiPeriod = 1;
    int tabelaVelicina = 0;
    int tabelaPozicija = 0;
    std::array<std::string, slotova> tabelaRB, tabelaID, tabelaIme, tabelaPoeni, tabelaPobjede, tabelaSlika;

    Baza baza;

private:
    void Ucitaj();
    // Shows what the body holds; false when it does not follow the format.
    bool Prikazi(const std::string& tijelo);

    struct Red {
        platform::Label *txtRBroj = nullptr, *txtIme = nullptr, *txtPoeni = nullptr, *txtPobjede = nullptr;
        platform::Picture* imgSlika = nullptr;
    };
    std::array<Red, redovaNaStrani> redovi_{};
    platform::Label *mojNajboljiPoeni = nullptr, *mojNajboljiNivo = nullptr, *mojNajboljiTxt = nullptr, *nivoTxt = nullptr,
                    *porukaBazaTxt = nullptr, *praznoTxt = nullptr;
    platform::Element* prazno = nullptr;  // the notice over the rows of a board with no result yet
    platform::Element* porukaBaza = nullptr;
    platform::Button *btnLijevo = nullptr, *btnDesno = nullptr;
    std::array<platform::Button*, 2> tabele_{};
    std::array<platform::Button*, 4> periodi_{};
};
