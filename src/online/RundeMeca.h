// The match's round flow: a round's start, the opponent's finds, the five outcomes and their result panel,
// the review of the round, the next round, and the record of the rounds for the match summary. Mec owns
// it and feeds it the player's own finds and the opponent's events; it sees only the screen's layout
// references, the match state and the services it is handed, never the screen itself.
#pragma once

#include "online/TokMeca.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "single/PregledRunde.h"
#include "single/ZapisRunde.h"

#include <vector>

struct EkranMeca;
class Igra;
class IgraVeze;
class PracenjePrsta;
class Protivnik;
class SmetnjeMeca;
class ZasticeneVrijednosti;

class RundeMeca {
public:
    // A round's result panel stands this long; the board's review of the round follows, and the next round
    // starts after both, at the same time after the result on both sides of a match.
    static constexpr double kRezultat = 3.5;
    // The colours of the own and the opponent's word rows at a round's start.
    static constexpr platform::Color bojaSlovaPlava{0, 1, 1, 1};
    static constexpr platform::Color bojaSlovaCrvena{1, 83.0f / 255, 83.0f / 255, 1};

    // What the round flow works with: `vlasnik` runs its timers and its clock-out wait.
    struct Dijelovi {
        platform::Component& vlasnik;
        EkranMeca& ekran;
        TokMeca& tok;
        SmetnjeMeca& smetnje;
        Protivnik& protivnik;
        IgraVeze& veze;
        ZasticeneVrijednosti& sifra;
        PracenjePrsta& pracenje;
        Igra& igra;
    };

    explicit RundeMeca(const Dijelovi& d);

    // The round begins: waiting panel and screen blocker hidden, the clock runs.
    void PocniRundu();
    // This player found word n (1-3) at this second of the round.
    void ZabiljeziPogodak(int n);
    // The round (or the match) ends with `ishod`; later outcomes of the same round are dropped.
    void ZavrsiRundu(TokMeca::Ishod ishod);
    // The match is won at once, whatever the state of the round (a result waiting for the next round is
    // overtaken).
    void ZavrsiMecPobjedom();
    // After the own clock ran out: waits for the opponent's, then decides the round by the counts.
    platform::Routine IstekloVrijeme();
    void SuparnikPogodio(int rijec, int poeni);
    void SuparnikZavrsio(int bonus);
    void SuparnikuIstekloVrijeme(int pogodjeno);
    void PobjedaProtivVaralice();
    void SledecaRunda();
    // The word being traced, over the three word labels.
    void IspisiRijec();
    // Opens the summary of the rounds (the match-end button does).
    void PrikaziPregledMeca();

    const std::vector<ZapisRunde>& runde() const { return runde_; }
    const ZapisRunde& zapis() const { return zapis_; }

private:
    void OcistiTrag();
    // Keeps the decided round's record (a later outcome of the same round replaces it).
    void ZapisiRundu(TokMeca::Ishod ishod);
    void PregledajRundu();
    void PrikaziRezultat();

    Dijelovi d_;
    ZapisRunde zapis_;
    std::vector<ZapisRunde> runde_;
    platform::TimerId timerSledecaRunda_ = 0;
};
