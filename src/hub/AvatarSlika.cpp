// Avatar pictures by number.
#include "hub/AvatarSlika.h"

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Picture.h"
#include "base/ParseNumber.h"

namespace AvatarSlika {

void Postavi(platform::Engine& engine, platform::Picture& slika, std::string_view broj)
{
    const platform::Element* avatari = engine.find("Avatari");
    if (!avatari || avatari->children().empty()) return;
    std::size_t n = base::parseNumber<std::size_t>(broj).value_or(0);
    if (n >= avatari->children().size()) n = 0;
    if (const auto* p = avatari->children()[n]->get<platform::Picture>()) slika.setImage(p->image());
}

}  // namespace AvatarSlika
