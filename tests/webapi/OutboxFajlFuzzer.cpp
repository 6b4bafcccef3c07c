// libFuzzer target: the outbox's file as the data folder may hold it after a crash, a full disk or a hand's
// edit; nothing may crash, and what is read is written back and read again to the same entries.
#include "webapi/OutboxFajl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Isti(const OutboxUnos& a, const OutboxUnos& b)
{
    return a.id == b.id && a.broj == b.broj && a.sesija == b.sesija && a.upis.igrac == b.upis.igrac &&
        a.upis.resurs == b.upis.resurs && a.upis.zahtjev == b.upis.zahtjev && a.upis.zamjena == b.upis.zamjena;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int preskoceno = 0;
    const std::vector<OutboxUnos> unosi =
        OutboxFajl::Citaj(std::string_view(reinterpret_cast<const char*>(data), size), preskoceno);
    int ponovoPreskoceno = 0;
    const std::vector<OutboxUnos> ponovo = OutboxFajl::Citaj(OutboxFajl::Tekst(unosi), ponovoPreskoceno);
    if (ponovoPreskoceno != 0 || ponovo.size() != unosi.size()) std::abort();
    for (std::size_t i = 0; i < unosi.size(); ++i) {
        if (!Isti(unosi[i], ponovo[i]) || !OutboxFajl::MozeSeZapisati(unosi[i].upis)) std::abort();
    }
    return 0;
}
