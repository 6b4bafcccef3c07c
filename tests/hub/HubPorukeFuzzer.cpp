// libFuzzer target: the typed readers of the match payloads. Any text is read by every reader without a
// crash, every text they give lies inside the payload and holds no separator; and a payload built from
// pieces of the input reads back as what it was built from.
#include "hub/HubPoruke.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using H = HubPoruke;

void Provjeri(bool uslov)
{
    if (!uslov)
        std::abort();
}

// A view the reader gave: inside the payload, one field.
void UPoruci(std::string_view poruka, std::string_view dio)
{
    Provjeri(dio.empty() || (dio.data() >= poruka.data() && dio.data() + dio.size() <= poruka.data() + poruka.size()));
    Provjeri(dio.find(H::razdvajac) == std::string_view::npos);
}

void Procitaj(std::string_view p)
{
    if (const auto od = H::Posiljalac(p))
        UPoruci(p, *od);
    if (const auto s = H::CitajStart(p)) {
        UPoruci(p, s->od);
        for (std::string_view r : s->rijeci)
            UPoruci(p, r);
    }
    if (const auto s = H::CitajStart2(p))
        UPoruci(p, s->slova);
    if (const auto pog = H::CitajPog(p))
        UPoruci(p, pog->od);
    if (const auto b = H::CitajPogSve(p))
        UPoruci(p, b->od);
    if (const auto b = H::CitajVrIst(p))
        UPoruci(p, b->od);
    if (const auto izl = H::CitajIzl(p))
        UPoruci(p, izl->razlog);
    if (const auto ime = H::CitajIme(p)) {
        UPoruci(p, ime->ime);
        UPoruci(p, ime->level);
    }
    if (const auto par = H::CitajMPo(p)) {
        UPoruci(p, par->soba);
        Provjeri(H::SobaKarte(par->karta) == par->soba);
    }
    if (const auto br = H::CitajBr(p)) {
        UPoruci(p, br->oznaka);
        Provjeri(br->poruka.data() + br->poruka.size() == p.data() + p.size());
    }
    const auto rijec = H::RijecPuta(p);
    for (std::size_t duzina = 0; duzina < 10; ++duzina) {
        const auto put = H::CitajPut(p, duzina);
        Provjeri(!put || (rijec && put->size() == duzina));
    }
}

// Payloads built from the input's pieces (separators taken out, as a sender's fields never hold one) read
// back as built.
void Povratno(std::string_view ulaz)
{
    std::vector<std::string> d;
    for (std::size_t od = 0; od <= ulaz.size() && d.size() < 6; od += 4) {
        std::string dio(ulaz.substr(od, 4));
        std::erase(dio, H::razdvajac);
        d.push_back(std::move(dio));
    }
    d.resize(6);
    const int broj = ulaz.empty() ? 0 : static_cast<signed char>(ulaz[0]) * 1000 + static_cast<int>(ulaz.size());
    const std::string id = d[0].empty() ? "a" : d[0];

    const std::string start = H::Spoji({H::Start, id, d[1], d[2], d[3]});
    const auto s = H::CitajStart(start);
    Provjeri(s && s->od == id && s->rijeci[0] == d[1] && s->rijeci[1] == d[2] && s->rijeci[2] == d[3]);
    const std::string pog = H::Spoji({H::Pog, id, std::to_string(broj), std::to_string(-broj)}) + "|V-1.5";
    const auto g = H::CitajPog(pog);
    Provjeri(g && g->od == id && g->poeni == broj && g->rijec == -broj);
    const std::string pogSve = H::SpojiBroj(H::PogSve, id, broj);
    const auto sve = H::CitajPogSve(pogSve);
    Provjeri(sve && sve->od == id && sve->broj == broj);
    const std::vector<int> polja = {broj, 1, -broj, 25};
    const auto put = H::CitajPut(H::Put(H::Start5, id, polja), polja.size());
    Provjeri(put && *put == polja);
    const std::string numerisana = H::Numerisana(d[1], broj, pog);
    const auto br = H::CitajBr(numerisana);
    Provjeri(br && br->oznaka == d[1] && br->broj == broj && br->poruka == pog);
    const std::string mpo = H::OdgovorMPo(id, d[1], d[2], d[3], d[4]);
    const auto par = H::CitajMPo(mpo);
    const bool cijela = !d[1].empty() && !d[2].empty() && !d[3].empty() && !d[4].empty();
    Provjeri(par.has_value() == cijela);
    Provjeri(!par || (par->idA == id && par->idB == d[1] && par->soba == d[2]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string ulaz(reinterpret_cast<const char*>(data), size);
    Procitaj(ulaz);
    Povratno(ulaz);
    return 0;
}
