// The opponent of "MP_Classic": the other player at the far end of the match connection stanje().veza.server2.
// It sends this player's events as acknowledged payloads, runs the round start handshake with the other
// client, applies every payload the other client sends (ReceiveData, first in every frame) and watches for silence
// (ProvjeraOnline).
#pragma once

#include "core/ProvjeraInterneta.h"
#include "online/PrijemTable.h"
#include "online/Protivnik.h"
#include "online/ProvjeraPogodaka.h"
#include "online/Revans.h"
#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class MrezniProtivnik : public Protivnik {
public:
    // Seconds without the opponent's "Tu" before the match is given up: a connection lost for less is
    // resumed (the hub client reconnects, the room gives what was missed, acknowledged payloads are resent).
    static constexpr int granicaTisine = 20;
    // Seconds of silence before the notice of a connection being restored shows (one late "Tu" is no loss).
    static constexpr int pocetakObavijesti = 4;
    // Seconds without the own "Tu" coming back before a connection that still looks open is given up and
    // made again (a link that died without a word from the hub).
    static constexpr int granicaTihogLinka = 6;
    // Seconds of pause after which a started match is lost to the pausing player.
    static constexpr int granicaPauze = 30;
    // Game seconds within which each next step of the round start must come, or the match ends with the
    // connection-error panel.
    static constexpr double rokKoraka = 10;
    // Seconds without any payload of the opponent that make a stalled link (its "Tu" comes every 2 s), and
    // how long after it ends what arrives counts as held back by it.
    static constexpr double granicaZastoja = 3;
    static constexpr double prijemPoslijeZastoja = 1;
    // The connection-error texts: the probe reached the network, or it did not.
    static constexpr const char* serverNedostupan = "Server je trenutno\nnedostupan";
    static constexpr const char* provjeriteInternet = "Proverite Vašu internet\nkonekciju";

    MrezniProtivnik();

    void Pocni(Mec& mec) override;
    // Applies what the match connection has received (ReceiveData).
    void PocetakKadra() override;
    void NovaRunda() override;
    void JaPogodio(int rijec, int poeni) override;
    void JaZavrsio(int bonus) override;
    void MojeVrijemeIsteklo(int pogodjeno) override;
    void Napad(Smetnja smetnja) override;
    void RundaGotova() override {}
    void MecGotov(bool pobijedio) override;
    void Izlazak() override;
    void Zatvori() override;
    void Pauza() override {}
    void Nastavak(int sekundi) override;
    Nagrada NagradaPobjede() const override;

    // The match connection poll, at the start of every frame: receives, applies every entry in order and marks
    // it handled ("0|0").
    void ReceiveData();
    // Applies one payload of the other client to the match. Anything malformed (missing fields, numbers
    // that are not numbers or out of range, a start step out of turn) is consumed without effect; a board
    // that is not whole is never played; a claim the board does not allow (ProvjeraPogodaka) is dropped
    // and counted, and the third such ends the match as won, reported to the backend.
    void Primi(std::string_view poruka);

    // The connectivity probe (Util::CheckInternet unless replaced): answers with a page holding
    // "schema.org/WebPage" when the network is reachable, "" otherwise.
    std::function<std::unique_ptr<ProvjeraInterneta>()> provjeraInterneta;

    // --- State (see the round start handshake) ---
    // The board of the round as sent in "Start2": 25 characters in stored form.
    std::string slova;
    // This side still has to send its "Pocni" for the round.
    bool pocetakSpreman = true;
    // The opponent's "Pocni" arrived and is not consumed yet.
    bool primioPocetak = false;
    // Set by the online check: the own "Tu" came back / the opponent's "Tu" arrived.
    bool jaOnline = false, protivnikOnline = false;
    // The rematch offered on the match-end panel.
    Revans revans;

    // The claims of the opponent checked so far in the match.
    const ProvjeraPogodaka& provjera() const { return provjera_; }

private:
    // Where the round start stands: the step this side waits for next.
    enum class Korak { Nista,
        CekaStart,
        CekaPrStart,
        CekaTablu,
        CekaSinh1,
        CekaSinh2,
        CekaPocni };

    // Queues `poruka` on the match connection in acknowledged mode.
    void Posalji(std::string poruka) const;
    // The next step to wait for, due within rokKoraka from now.
    void Cekaj(Korak korak);
    // Every quarter second: a step overdue ends the match with the connection-error panel.
    void ProvjeriRok();
    // A piece of the board came: once it is whole it becomes the round's, and "Sinh1" goes.
    void PrimiDioTable();
    // The claim checks, begun anew for each round.
    ProvjeraPogodaka& Provjera();
    // What the checks said of one claim: true when it holds; false when it was dropped, and the third drop
    // wins the match and reports it.
    bool Vjeruj(std::optional<ProvjeraPogodaka::Razlog> provjera);
    // Seconds since the round began, pauses of this application included.
    double SekundiRunde() const;
    // A payload of the opponent arrived now.
    void Cuo();
    // The length of the stall that just ended (the link held back what arrives now), else 0.
    double Zastoj() const;
    // Ends the match with the connection-error panel, whose text the probe decides: the match stands still
    // at once, and the panel shows once the probe has answered (JaviGresku, every frame).
    void GreskaVeze();
    void JaviGresku();
    void ZapocniPocetak();
    platform::Routine Pocetak();
    platform::Routine ProvjeraOnline();
    // The notice over the board while a silence lasts: whose connection is being restored and the seconds
    // left of `tisina` (when it began, whole seconds since start); hidden when nothing is silent.
    void ObavijestiTisinu(int tisina, bool mojaVeza);
    // The silence limit is past: the opponent-left panel when the own link works (and the opponent is told
    // it was the silent one), else the connection-error panel.
    void IstekaoRok();
    void ZatvoriVezuMeca(bool saIzlaskom);

    Mec* mec_ = nullptr;
    // The probe of a connection error, until it answers.
    std::unique_ptr<ProvjeraInterneta> provjeraGreske_;
    Korak korak_ = Korak::Nista;
    double rok_ = 0;
    PrijemTable prijem_;
    ProvjeraPogodaka provjera_;
    // The round whose words provjera_ checks against.
    int rundaProvjere_ = 0;
    // When the opponent was last heard, and the last stall: last heard before it, heard again.
    std::optional<double> zadnjiPrijem_;
    // The opponent's online check ("Tu") was heard in this match: its silence is then the silence rule's.
    bool cuoProvjeru_ = false;
    std::optional<std::pair<double, double>> zastoj_;
};
