// The outbox's file in the data folder.
#include "webapi/OutboxFajl.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "base/ParseNumber.h"

#include <algorithm>

namespace {

constexpr std::string_view verzija = "tessarion-outbox 1";
constexpr std::size_t brojPolja = 7;

// No control character: fields are names and percent-encoded requests, and tabs and line breaks hold the
// file together.
bool Cisto(std::string_view polje)
{
    return std::ranges::none_of(polje, [](char znak) { return static_cast<unsigned char>(znak) < 0x20 || znak == 0x7f; });
}

template <class Broj>
bool Procitaj(std::string_view tekst, Broj& broj)
{
    const std::optional<Broj> procitan = base::parseNumber<Broj>(tekst);
    if (procitan) broj = *procitan;
    return procitan.has_value();
}

}  // namespace

bool OutboxFajl::MozeSeZapisati(const OutboxUpis& upis)
{
    return Cisto(upis.igrac) && Cisto(upis.resurs) && Cisto(upis.zahtjev);
}

std::string OutboxFajl::Tekst(const std::vector<OutboxUnos>& unosi)
{
    std::string tekst(verzija);
    tekst += "\n";
    for (const OutboxUnos& u : unosi) {
        tekst.append(std::to_string(u.id)).append("\t").append(u.upis.igrac).append("\t").append(u.upis.resurs);
        tekst.append("\t").append(u.upis.zamjena == Zamjena::Da ? "1" : "0").append("\t").append(std::to_string(u.broj));
        tekst.append("\t").append(u.sesija).append("\t").append(u.upis.zahtjev).append("\n");
    }
    return tekst;
}

std::vector<OutboxUnos> OutboxFajl::Citaj(std::string_view tekst, int& preskoceno)
{
    std::vector<OutboxUnos> unosi;
    const std::size_t krajPrvog = tekst.find('\n');
    if (tekst.substr(0, krajPrvog) != verzija) {
        preskoceno += !tekst.empty();
        return unosi;
    }
    std::size_t pocetak = krajPrvog + 1;
    while (pocetak < tekst.size()) {
        std::size_t kraj = tekst.find('\n', pocetak);
        // A last line without its line break was cut off: not an entry.
        if (kraj == std::string_view::npos) {
            ++preskoceno;
            break;
        }
        const std::string_view red = tekst.substr(pocetak, kraj - pocetak);
        pocetak = kraj + 1;
        std::vector<std::string_view> polja;
        for (std::size_t od = 0;;) {
            const std::size_t tab = red.find('\t', od);
            polja.push_back(red.substr(od, tab == std::string_view::npos ? std::string_view::npos : tab - od));
            if (tab == std::string_view::npos) break;
            od = tab + 1;
        }
        OutboxUnos u;
        const bool ispravan = polja.size() == brojPolja && Procitaj(polja[0], u.id) && !polja[1].empty() &&
            !polja[2].empty() && (polja[3] == "0" || polja[3] == "1") && Procitaj(polja[4], u.broj) && u.broj >= 0 &&
            !polja[6].empty() && std::ranges::all_of(polja, Cisto);
        if (!ispravan) {
            ++preskoceno;
            continue;
        }
        u.upis = OutboxUpis{std::string(polja[1]), std::string(polja[2]), std::string(polja[6]),
            polja[3] == "1" ? Zamjena::Da : Zamjena::Ne};
        u.sesija = std::string(polja[5]);
        unosi.push_back(std::move(u));
    }
    return unosi;
}

bool OutboxFajl::Snimi(const std::filesystem::path& fajl, const std::vector<OutboxUnos>& unosi)
{
    // AtomicFile makes its temporary file with mkstemp, so the file it renames into place is the owner's only.
    const base::Status snimljeno = platform::AtomicFile::write(fajl, Tekst(unosi));
    if (!snimljeno) platform::logLine(platform::LogKind::Warning, "backend writes not saved: " + snimljeno.error());
    return snimljeno.ok();
}

std::vector<OutboxUnos> OutboxFajl::Ucitaj(const std::filesystem::path& fajl)
{
    const std::optional<std::string> tekst = platform::AtomicFile::read(fajl);
    if (!tekst) return {};
    int preskoceno = 0;
    std::vector<OutboxUnos> unosi = Citaj(*tekst, preskoceno);
    if (preskoceno > 0)
        platform::logLine(platform::LogKind::Warning, "backend writes file " + fajl.string() + ": " + std::to_string(preskoceno) + " damaged line(s) skipped");
    return unosi;
}
