// The received pieces of the next round's board.
#include "online/PrijemTable.h"

#include "core/Utf8.h"
#include "hub/HubPoruke.h"
#include "single/ProvjeraTable.h"

bool PrijemTable::Rijeci(std::string_view r1, std::string_view r2, std::string_view r3)
{
    Isprazni();
    rijeci_ = {};
    std::size_t ukupno = 0;
    for (std::string_view r : {r1, r2, r3}) {
        const std::size_t duzina = utf8::length(r);
        if (duzina < 4 || duzina > 9)
            return false;
        ukupno += duzina;
    }
    if (ukupno != 22)
        return false;
    rijeci_ = {std::string(r1), std::string(r2), std::string(r3)};
    return true;
}

void PrijemTable::Slova(std::string_view slova)
{
    tabla_ = ProvjeraTable::IzTeksta(slova);
    slova_ = tabla_ ? std::string(slova) : std::string();
}

void PrijemTable::Put(std::string_view poruka, int rijec)
{
    const std::size_t duzina = utf8::length(rijeci_[static_cast<std::size_t>(rijec - 1)]);
    putevi_[static_cast<std::size_t>(rijec - 1)] = HubPoruke::CitajPut(poruka, duzina);
}

void PrijemTable::Isprazni()
{
    tabla_.reset();
    slova_.clear();
    for (auto& put : putevi_)
        put.reset();
}

bool PrijemTable::Cijela() const
{
    if (!tabla_ || !putevi_[0] || !putevi_[1] || !putevi_[2])
        return false;
    return ProvjeraTable::Cijela(*tabla_, rijeci_, {*putevi_[0], *putevi_[1], *putevi_[2]});
}
