// Builders and readers of hub payloads and channel texts.
#include "hub/HubPoruke.h"
#include "base/ParseNumber.h"

// Builds and takes apart "|"-separated texts without any escaping, so a field that itself contains
// "|" shifts every field after it. Builders that need separators mostly go through Spoji, while
// the frame builders only wrap finished text in start and end markers. Single-field readers rest
// on Polje, which returns views into the caller's text, so that text must outlive the result.
std::string HubPoruke::Spoji(std::initializer_list<std::string_view> polja)
{
    std::string out;
    bool prvo = true;
    for (std::string_view p : polja) {
        // An empty field still gets its separator and keeps its position: "MO", "", "3" gives
        // "MO||3".
        if (!prvo)
            out += razdvajac;
        out += p;
        prvo = false;
    }
    return out;
}

std::string HubPoruke::SpojiBroj(std::string_view kod, std::string_view id, int broj)
{
    // The temporary number string lives until the whole return expression ends, so the view of it
    // stays valid while Spoji copies.
    return Spoji({kod, id, std::to_string(broj)});
}

std::string HubPoruke::KanalPrisustva(std::string_view id, std::string_view jezik)
{
    return Spoji({kanalPrisustva, id, jezik});
}

std::string HubPoruke::KanalPretrage(int tipIgre, std::string_view jezik, std::string_view id, int level)
{
    std::string ime(tipIgre == 1 ? kanalKlasicna : kanalZabavna);
    // The language joins the name without a separator, so ImeKanala returns both together.
    ime += jezik;
    return Spoji({ime, id, std::to_string(level)});
}

std::string HubPoruke::KanalPrijatelja(std::string_view pozivalacId, std::string_view pozvaniId,
    std::string_view id, int level)
{
    std::string ime(kanalPrijatelj);
    ime += pozivalacId;
    // Order matters: both players must pass the inviter first, or they end up with different
    // channel names.
    ime += pozvaniId;
    return Spoji({ime, id, std::to_string(level)});
}

std::string HubPoruke::KanalRevansa(std::string_view karta, std::string_view id)
{
    std::string ime(kanalRevansa);
    ime += Polje(karta, 1).value_or("");
    ime += Polje(karta, 2).value_or("");
    ime += revansSoba;
    ime += Polje(karta, 0).value_or("");
    return Spoji({ime, id, karta});
}

std::string HubPoruke::KanalMeca(std::string_view soba, std::string_view id, std::string_view karta)
{
    std::string ime(kanalMeca);
    ime += soba;
    return karta.empty() ? Spoji({ime, id}) : Spoji({ime, id, karta});
}

std::string HubPoruke::ZahtjevBI(std::string_view jezik)
{
    std::string out(BI);
    out += jezik;
    return out;
}

std::string HubPoruke::ZahtjevMO(std::string_view id, int level, int raspon)
{
    return Spoji({MO, id, std::to_string(level), std::to_string(raspon)});
}

std::string HubPoruke::ZahtjevUlaz(std::string_view karta)
{
    return Spoji({Ulaz, karta});
}

std::string HubPoruke::OdgovorBI(std::size_t naHubu, int verzija, std::size_t uJeziku)
{
    return Spoji({BI, std::to_string(naHubu), std::to_string(verzija), std::to_string(uJeziku)});
}

std::string HubPoruke::OdgovorPR(const std::vector<std::string>& idovi)
{
    std::string out(PR);
    out += razdvajac;
    // Every id, the last included, is followed by "#"; an empty list gives just "PR|".
    for (const std::string& id : idovi) {
        out += id;
        out += razdvajacIds;
    }
    return out;
}

std::string HubPoruke::OdgovorMPo(std::string_view idA, std::string_view idB, std::string_view soba,
    std::string_view pocetak, std::string_view mac)
{
    return Spoji({MPo, idA, idB, soba, pocetak, mac});
}

std::string HubPoruke::ZahtjevNastavi(std::string_view oznaka, int broj)
{
    return SpojiBroj(Nastavi, oznaka, broj);
}

std::string HubPoruke::Numerisana(std::string_view oznaka, int broj, std::string_view poruka)
{
    std::string tekst = SpojiBroj(Br, oznaka, broj);
    tekst += razdvajac;
    tekst += poruka;
    return tekst;
}

std::string HubPoruke::Potvrda(std::string_view poruka)
{
    // The payload keeps its own separators, so it spans everything after the first "|", not just
    // field 1.
    return Spoji({JPr, poruka});
}

std::optional<std::string> HubPoruke::KartaMeca(std::string_view mpo)
{
    const std::vector<std::string> f = Polja(mpo);
    if (f.size() != 6 || f[0] != MPo) return std::nullopt;
    for (const std::string& polje : f)
        if (polje.empty()) return std::nullopt;
    return Spoji({f[3], f[1], f[2], f[4], f[5]});
}

bool HubPoruke::JeGost(std::string_view id) { return id.starts_with(gostPrefiks); }

std::string HubPoruke::OkvirPretplate(std::string_view kanal)
{
    std::string out;
    out.reserve(pretplataPocetak.size() + kanal.size() + pretplataKraj.size());
    out += pretplataPocetak;
    out += kanal;
    out += pretplataKraj;
    return out;
}

std::string HubPoruke::OkvirPoruke(std::string_view poruka)
{
    std::string out;
    out.reserve(porukaPocetak.size() + poruka.size() + porukaKraj.size());
    out += porukaPocetak;
    out += poruka;
    out += porukaKraj;
    return out;
}

std::vector<std::string> HubPoruke::Polja(std::string_view poruka)
{
    std::vector<std::string> out;
    std::size_t od = 0;
    for (;;) {
        std::size_t kraj = poruka.find(razdvajac, od);
        if (kraj == std::string_view::npos) {
            // The rest is added even when empty, so "a|" gives "a" and "".
            out.emplace_back(poruka.substr(od));
            return out;
        }
        out.emplace_back(poruka.substr(od, kraj - od));
        od = kraj + 1;
    }
}

std::optional<std::string_view> HubPoruke::Polje(std::string_view poruka, std::size_t i)
{
    std::optional<std::string_view> ostatak = OdPolja(poruka, i);
    if (!ostatak)
        return std::nullopt;
    return ostatak->substr(0, ostatak->find(razdvajac));
}

std::optional<std::string_view> HubPoruke::OdPolja(std::string_view poruka, std::size_t i)
{
    std::size_t od = 0;
    for (std::size_t n = 0; n < i; ++n) {
        std::size_t kraj = poruka.find(razdvajac, od);
        if (kraj == std::string_view::npos)
            return std::nullopt;
        od = kraj + 1;
    }
    return poruka.substr(od);
}

std::string_view HubPoruke::Kod(std::string_view poruka)
{
    // Field 0 exists even in an empty text, so the optional always holds a value here.
    return *Polje(poruka, 0);
}

std::optional<int> HubPoruke::PoljeBroj(std::string_view poruka, std::size_t i)
{
    std::optional<std::string_view> polje = Polje(poruka, i);
    if (!polje) return std::nullopt;
    return base::parseNumber<int>(*polje);
}

std::string_view HubPoruke::ImeKanala(std::string_view kanal)
{
    // Without a "|", find returns npos and the whole text is the name.
    return kanal.substr(0, kanal.find(razdvajac));
}

bool HubPoruke::SaPotvrdom(std::string_view poruka)
{
    // Matches the marker anywhere in the payload, not only at its end.
    return poruka.find(potvrdaOznaka) != std::string_view::npos;
}

bool HubPoruke::ImaOznakuOkvira(std::string_view tekst)
{
    for (std::string_view oznaka : {pretplataPocetak, pretplataKraj, porukaPocetak, porukaKraj})
        if (tekst.find(oznaka) != std::string_view::npos)
            return true;
    return false;
}
