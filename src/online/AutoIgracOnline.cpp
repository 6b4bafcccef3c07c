// Demo player of online matches.
#include "online/AutoIgracOnline.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "platform/Element.h"
#include "platform/Engine.h"

AutoIgracOnline& AutoIgracOnline::Pokreni(platform::Engine& engine, std::uint64_t seed, int tipIgre)
{
    platform::Element& e = engine.survivors().addChild("AutoIgracOnline");
    AutoIgracOnline& a = e.add<AutoIgracOnline>();
    a.random_.seed(seed);
    a.tipIgre_ = tipIgre;
    // Two demo players on one hub need names of their own: two letters from the seed.
    a.imeGosta += static_cast<char>('A' + seed % 26);
    a.imeGosta += static_cast<char>('A' + seed / 26 % 26);
    return a;
}

platform::Routine AutoIgracOnline::StartMeca()
{
    co_await OtvoriIzborModa();
    if (NaIzboruModa())
        co_await Pritisni(tipIgre_ == 2 ? "mpFun" : "mpClassic");
}
