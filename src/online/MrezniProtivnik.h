// The opponent of "MP_Classic": the other player at the far end of the match connection Globals::server2.
// It sends this player's events as acknowledged payloads, runs the round start handshake with the other
// client, applies every payload the other client sends (ReceiveData, first in every frame) and watches for silence
// (ProvjeraOnline).
#pragma once

#include "online/Protivnik.h"
#include "online/Revans.h"
#include "platform/Routine.h"

#include <functional>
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
    // Field 2 of the "Izl" of a player who ends the match because this one was silent past the limit: the
    // silent one lost (connection-error panel), whatever it hears afterwards.
    static constexpr std::string_view izlazakZbogTisine = "T";
    // Seconds of pause after which a started match is lost to the pausing player.
    static constexpr int granicaPauze = 30;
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
    // that are not numbers or out of range, a board or a path that cannot be) is consumed without effect.
    void Primi(std::string_view poruka);

    // The connectivity probe (Util::CheckInternet unless replaced): a page holding "schema.org/WebPage"
    // when the network is reachable, "" otherwise.
    std::function<std::string()> provjeraInterneta;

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

private:
    // Queues `poruka` on the match connection in acknowledged mode.
    void Posalji(std::string poruka) const;
    // "Start3" to "Start5": the path of word `rijec` from fields 2 to its length + 1.
    bool PrimiPut(std::string_view poruka, int rijec);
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
};
