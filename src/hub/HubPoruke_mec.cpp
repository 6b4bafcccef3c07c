// The typed readers of the match payloads, and the builder of a path payload.
#include "hub/HubPoruke.h"

namespace {

// Field i of a payload of code `kod`, or nothing.
std::optional<std::string_view> PoljeKoda(std::string_view poruka, std::string_view kod, std::size_t i)
{
    if (HubPoruke::Kod(poruka) != kod)
        return std::nullopt;
    return HubPoruke::Polje(poruka, i);
}

// "code|id|number", the sender and the number.
std::optional<HubPoruke::PorukaBroj> CitajBroj(std::string_view poruka, std::string_view kod)
{
    const auto od = PoljeKoda(poruka, kod, 1);
    const auto broj = HubPoruke::PoljeBroj(poruka, 2);
    if (!od || !broj)
        return std::nullopt;
    return HubPoruke::PorukaBroj{*od, *broj};
}

}  // namespace

std::optional<std::string_view> HubPoruke::Posiljalac(std::string_view poruka)
{
    return Polje(poruka, 1);
}

std::optional<HubPoruke::PorukaStart> HubPoruke::CitajStart(std::string_view poruka)
{
    const auto od = PoljeKoda(poruka, Start, 1);
    const auto r1 = Polje(poruka, 2), r2 = Polje(poruka, 3), r3 = Polje(poruka, 4);
    if (!od || !r1 || !r2 || !r3)
        return std::nullopt;
    return PorukaStart{*od, {*r1, *r2, *r3}};
}

std::optional<HubPoruke::PorukaSlova> HubPoruke::CitajStart2(std::string_view poruka)
{
    const auto od = PoljeKoda(poruka, Start2, 1);
    const auto slova = Polje(poruka, 2);
    if (!od || !slova)
        return std::nullopt;
    return PorukaSlova{*od, *slova};
}

std::optional<int> HubPoruke::RijecPuta(std::string_view poruka)
{
    const std::string_view kod = Kod(poruka);
    if (kod == Start3)
        return 1;
    if (kod == Start4)
        return 2;
    if (kod == Start5)
        return 3;
    return std::nullopt;
}

std::optional<std::vector<int>> HubPoruke::CitajPut(std::string_view poruka, std::size_t duzina)
{
    if (!RijecPuta(poruka) || !Polje(poruka, 1))
        return std::nullopt;
    std::vector<int> polja;
    for (std::size_t k = 2; k < duzina + 2; ++k) {
        const std::optional<int> polje = PoljeBroj(poruka, k);
        if (!polje)
            return std::nullopt;
        polja.push_back(*polje);
    }
    return polja;
}

std::optional<HubPoruke::PorukaPog> HubPoruke::CitajPog(std::string_view poruka)
{
    const auto od = PoljeKoda(poruka, Pog, 1);
    const auto poeni = PoljeBroj(poruka, 2), rijec = PoljeBroj(poruka, 3);
    if (!od || !poeni || !rijec)
        return std::nullopt;
    return PorukaPog{*od, *poeni, *rijec};
}

std::optional<HubPoruke::PorukaBroj> HubPoruke::CitajPogSve(std::string_view poruka)
{
    return CitajBroj(poruka, PogSve);
}

std::optional<HubPoruke::PorukaBroj> HubPoruke::CitajVrIst(std::string_view poruka)
{
    return CitajBroj(poruka, VrIst);
}

std::optional<HubPoruke::PorukaIzl> HubPoruke::CitajIzl(std::string_view poruka)
{
    const auto od = PoljeKoda(poruka, Izl, 1);
    if (!od)
        return std::nullopt;
    return PorukaIzl{*od, Polje(poruka, 2).value_or(std::string_view())};
}

std::optional<HubPoruke::PorukaIme> HubPoruke::CitajIme(std::string_view poruka)
{
    const auto od = PoljeKoda(poruka, Ime, 1);
    const auto ime = Polje(poruka, 2), level = Polje(poruka, 3), slika = Polje(poruka, 4);
    if (!od || !ime || !level || !slika)
        return std::nullopt;
    return PorukaIme{*od, *ime, *level, PoljeBroj(poruka, 4).value_or(0)};
}

std::optional<HubPoruke::PorukaMPo> HubPoruke::CitajMPo(std::string_view poruka)
{
    std::optional<std::string> karta = KartaMeca(poruka);
    if (!karta)
        return std::nullopt;
    return PorukaMPo{*Polje(poruka, 1), *Polje(poruka, 2), *Polje(poruka, 3), std::move(*karta)};
}

std::optional<HubPoruke::PorukaBr> HubPoruke::CitajBr(std::string_view poruka)
{
    const auto oznaka = PoljeKoda(poruka, Br, 1);
    const auto broj = PoljeBroj(poruka, 2);
    const auto sadrzaj = OdPolja(poruka, 3);
    if (!oznaka || !broj || !sadrzaj)
        return std::nullopt;
    return PorukaBr{*oznaka, *broj, *sadrzaj};
}

std::string_view HubPoruke::SobaKarte(std::string_view karta)
{
    return Kod(karta);
}

std::string HubPoruke::Put(std::string_view kod, std::string_view id, const std::vector<int>& polja)
{
    std::string out = Spoji({kod, id});
    for (int polje : polja) {
        out += razdvajac;
        out += std::to_string(polje);
    }
    return out;
}
