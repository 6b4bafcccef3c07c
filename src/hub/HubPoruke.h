// The catalogue of every hub payload and channel: wire markers, message codes, channel texts, and small
// builders and field readers, so that no screen (and not the hub server) spells a code twice.
// Pure text handling: no engine, no sockets; the hub server and the fuzz targets compile it too.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HubPoruke {
    HubPoruke() = delete;

    // --- Framing, both directions, UTF-8, no length prefix ---
    static constexpr std::string_view pretplataPocetak = "__SUB__";  // subscribe: start
    static constexpr std::string_view pretplataKraj = "__ENDSUB__";  // subscribe: end
    static constexpr std::string_view porukaPocetak = "__J2P__";     // published / relayed payload: start
    static constexpr std::string_view porukaKraj = "__J3K__";        // published / relayed payload: end

    // Field separator; "#" ends each id inside the "PR" answer.
    static constexpr char razdvajac = '|';
    static constexpr char razdvajacIds = '#';
    // Appended by the sender to acknowledged payloads ("|V-" + seconds since start).
    static constexpr std::string_view potvrdaOznaka = "|V-";
    // The entry a screen leaves in NoobHub::poruke once it handled a payload.
    static constexpr std::string_view obradjena = "0|0";

    // --- Requests to the hub and its answers (presence connection) ---
    static constexpr std::string_view OV = "OV";  // keep-alive, no answer
    static constexpr std::string_view BI = "BI";  // "BI" + language asks; "BI|a|v|b" answers
    static constexpr std::string_view PR = "PR";  // "PR" asks; "PR|id#id#…" answers
    // "Ulaz|id|expiry|mac": the connection's hub ticket, before a registered subscription; never relayed.
    static constexpr std::string_view Ulaz = "Ulaz";
    // --- Presence channel, between players ---
    static constexpr std::string_view GmZ = "GmZ";
    static constexpr std::string_view CnGmZ = "CnGmZ";
    static constexpr std::string_view OdPr = "OdPr";
    static constexpr std::string_view DP = "DP";
    // --- Match connection, before the match ---
    static constexpr std::string_view MO = "MO";    // matchmaking request: id, level, range
    static constexpr std::string_view MPo = "MPo";  // hub's pairing: id A, id B, room, start, mac
    static constexpr std::string_view Tu = "Tu";
    static constexpr std::string_view Ime = "Ime";
    static constexpr std::string_view Izl = "Izl";
    static constexpr std::string_view PrOd = "PrOd";
    // Field 2 of an "Izl": the sender ends the match because the other was silent past the limit (the silent
    // one lost, whatever it hears afterwards), or leaves before the match began.
    static constexpr std::string_view izlazakZbogTisine = "T";
    static constexpr std::string_view izlazakPrijeMeca = "0";
    // --- Match room, after the match: a rematch asked for ("Rev|id") and withdrawn ("RevNe|id") ---
    static constexpr std::string_view Rev = "Rev";
    static constexpr std::string_view RevNe = "RevNe";
    // --- Match channel, acknowledged ---
    static constexpr std::string_view Start = "Start";
    static constexpr std::string_view PrStart = "PrStart";
    static constexpr std::string_view Start2 = "Start2";
    static constexpr std::string_view Start3 = "Start3";
    static constexpr std::string_view Start4 = "Start4";
    static constexpr std::string_view Start5 = "Start5";
    static constexpr std::string_view Sinh1 = "Sinh1";
    static constexpr std::string_view Sinh2 = "Sinh2";
    static constexpr std::string_view Pocni = "Pocni";
    static constexpr std::string_view Pog = "Pog";
    static constexpr std::string_view PogSve = "PogSve";
    static constexpr std::string_view VrIst = "VrIst";
    static constexpr std::string_view IsBmb = "IsBmb";
    static constexpr std::string_view IsLed = "IsLed";
    static constexpr std::string_view IsZem = "IsZem";
    // Acknowledgement: "JPr|" + the whole acknowledged payload.
    static constexpr std::string_view JPr = "JPr";
    // --- Numbered room payloads (catch-up after a lost connection) ---
    // "Nastavi|mark|n", right after a room subscription: number this connection's room payloads from now
    // on, and first send those after number n of numbering `mark` (empty mark: none seen). Never relayed
    // by a hub that knows it; one that does not drops it (field 1 is no player's id).
    static constexpr std::string_view Nastavi = "Nastavi";
    // "Br|mark|n|payload": a room payload numbered n by numbering `mark`. Only the hub sends it.
    static constexpr std::string_view Br = "Br";

    // --- Channel names (the part of a channel text before the first "|") ---
    static constexpr std::string_view kanalPrisustva = "Tessarion";
    static constexpr std::string_view kanalKlasicna = "IS_CMatch";   // + language code
    static constexpr std::string_view kanalZabavna = "IS_FMatch";    // + language code
    static constexpr std::string_view kanalPrijatelj = "IS_PMatch";  // + inviter id + invitee id
    static constexpr std::string_view kanalMeca = "ISMP";            // + room
    // A rematch request: + A + B + "#" + room of the finished match (its ticket goes with the request).
    static constexpr std::string_view kanalRevansa = "IS_RMatch";
    static constexpr std::string_view revansSoba = "#";
    // A guest's id begins with this; every other id is a registered player's and needs a hub ticket.
    static constexpr std::string_view gostPrefiks = "gst_";

    // --- Builders ---
    // Fields joined by "|".
    static std::string Spoji(std::initializer_list<std::string_view> polja);
    static std::string SpojiBroj(std::string_view kod, std::string_view id, int broj);

    // "Tessarion|" + id + "|" + language.
    static std::string KanalPrisustva(std::string_view id, std::string_view jezik);
    // "IS_CMatch" (tipIgre 1) or "IS_FMatch" (otherwise) + language + "|" + id + "|" + level.
    static std::string KanalPretrage(int tipIgre, std::string_view jezik, std::string_view id, int level);
    // "IS_PMatch" + inviter + invitee + "|" + own id + "|" + own level.
    static std::string KanalPrijatelja(std::string_view pozivalacId, std::string_view pozvaniId,
        std::string_view id, int level);
    // "IS_RMatch" + A + B + "#" + room + "|" + own id + "|" + the finished match's ticket "room|A|B|start|mac".
    static std::string KanalRevansa(std::string_view karta, std::string_view id);
    // "ISMP" + room + "|" + own id, and + "|" + the match ticket when one is given.
    static std::string KanalMeca(std::string_view soba, std::string_view id, std::string_view karta = {});

    // "BI" + language: the online-count request.
    static std::string ZahtjevBI(std::string_view jezik);
    // "MO|id|level|range".
    static std::string ZahtjevMO(std::string_view id, int level, int raspon);
    // "Ulaz|" + hub ticket text.
    static std::string ZahtjevUlaz(std::string_view karta);
    // The hub's answers.
    static std::string OdgovorBI(std::size_t naHubu, int verzija, std::size_t uJeziku);
    static std::string OdgovorPR(const std::vector<std::string>& idovi);
    // "MPo|A|B|room|start|mac": the pairing and the match ticket "room|A|B|start|mac" in one.
    static std::string OdgovorMPo(std::string_view idA, std::string_view idB, std::string_view soba,
        std::string_view pocetak, std::string_view mac);
    // "JPr|" + payload.
    static std::string Potvrda(std::string_view poruka);
    // "Nastavi|mark|n" and "Br|mark|n|payload".
    static std::string ZahtjevNastavi(std::string_view oznaka, int broj);
    static std::string Numerisana(std::string_view oznaka, int broj, std::string_view poruka);

    // Wire frames.
    static std::string OkvirPretplate(std::string_view kanal);
    static std::string OkvirPoruke(std::string_view poruka);

    // --- Readers ---
    // The payload split on "|" (an empty payload gives one empty field).
    static std::vector<std::string> Polja(std::string_view poruka);
    // Field i, or nothing when the payload has fewer fields; no copy.
    static std::optional<std::string_view> Polje(std::string_view poruka, std::size_t i);
    // Field 0.
    static std::string_view Kod(std::string_view poruka);
    // Field i as a decimal integer (optional leading "-"), or nothing when missing or not a number.
    static std::optional<int> PoljeBroj(std::string_view poruka, std::size_t i);
    // Everything from field i on, separators included (a ticket at the end of a payload or channel
    // text), or nothing when there are fewer fields; no copy.
    static std::optional<std::string_view> OdPolja(std::string_view poruka, std::size_t i);
    // The channel name of a channel text: the part before the first "|".
    static std::string_view ImeKanala(std::string_view kanal);
    // True when the payload carries the acknowledged-mode marker "|V-".
    static bool SaPotvrdom(std::string_view poruka);
    // The match ticket "room|A|B|start|mac" of a pairing "MPo|A|B|room|start|mac", or nothing when the
    // payload is not a pairing with its five fields (all non-empty).
    static std::optional<std::string> KartaMeca(std::string_view mpo);
    // An id that begins with "gst_".
    static bool JeGost(std::string_view id);
    // True when the text contains any of the four framing markers.
    static bool ImaOznakuOkvira(std::string_view tekst);

    // --- Typed readers of the match payloads (src/online/README.md has the table) ---
    // Each reads its own code only and gives nothing when the payload is another code, or a field is
    // missing or not the number it must be; fields after those it reads (the "|V-" of an acknowledged
    // payload) are left alone. Texts are views into the payload.
    struct PorukaStart {  // "Start|id|word1|word2|word3"
        std::string_view od;
        std::string_view rijeci[3];
    };
    struct PorukaSlova {  // "Start2|id|letters"
        std::string_view od;
        std::string_view slova;
    };
    struct PorukaPog {  // "Pog|id|points|word"
        std::string_view od;
        int poeni;
        int rijec;
    };
    struct PorukaBroj {  // "PogSve|id|bonus", "VrIst|id|finds"
        std::string_view od;
        int broj;
    };
    struct PorukaIzl {  // "Izl|id" and "Izl|id|reason"
        std::string_view od;
        std::string_view razlog;  // empty when none is given
    };
    struct PorukaIme {  // "Ime|id|name|level|picture"
        std::string_view od;
        std::string_view ime;
        std::string_view level;
        int slika;  // a picture that is not a number reads 0 (the empty picture)
    };
    struct PorukaMPo {  // "MPo|A|B|room|start|mac"
        std::string_view idA;
        std::string_view idB;
        std::string_view soba;
        std::string karta;  // the match ticket "room|A|B|start|mac" (KartaMeca)
    };
    struct PorukaBr {  // "Br|mark|n|payload", a room payload numbered by the hub
        std::string_view oznaka;
        int broj;
        std::string_view poruka;
    };
    // The sender, field 1 of every match payload.
    static std::optional<std::string_view> Posiljalac(std::string_view poruka);
    static std::optional<PorukaStart> CitajStart(std::string_view poruka);
    static std::optional<PorukaSlova> CitajStart2(std::string_view poruka);
    // Which word's path a "Start3" to "Start5" carries (1 to 3), or nothing for another code.
    static std::optional<int> RijecPuta(std::string_view poruka);
    // The path of "StartN|id|tile|…": the tiles of fields 2 to duzina + 1, or nothing when one is missing
    // or not a number. Only the receiver knows the word, so it says how long the path is.
    static std::optional<std::vector<int>> CitajPut(std::string_view poruka, std::size_t duzina);
    static std::optional<PorukaPog> CitajPog(std::string_view poruka);
    static std::optional<PorukaBroj> CitajPogSve(std::string_view poruka);
    static std::optional<PorukaBroj> CitajVrIst(std::string_view poruka);
    static std::optional<PorukaIzl> CitajIzl(std::string_view poruka);
    static std::optional<PorukaIme> CitajIme(std::string_view poruka);
    static std::optional<PorukaMPo> CitajMPo(std::string_view poruka);
    static std::optional<PorukaBr> CitajBr(std::string_view poruka);
    // The room of a match ticket "room|A|B|start|mac".
    static std::string_view SobaKarte(std::string_view karta);

    // Builders of the match payloads the readers above read.
    static std::string Put(std::string_view kod, std::string_view id, const std::vector<int>& polja);
};
