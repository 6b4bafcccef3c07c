// Avatar pictures by number.
#include "hub/AvatarSlika.h"

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Picture.h"

#include <charconv>

namespace AvatarSlika {

// Accepts only text that is entirely a number within the list, turning everything else into index
// 0, then copies that child's image into the given picture.
void Postavi(platform::Engine& engine, platform::Picture& slika, std::string_view broj)
{
    const platform::Element* avatari = engine.find("Avatari");
    if (!avatari || avatari->children().empty()) return;
    std::size_t n = 0;
    const auto [kraj, greska] = std::from_chars(broj.data(), broj.data() + broj.size(), n);
    // "7x" parses as 7 but stops before the end, so it also becomes 0.
    if (greska != std::errc() || kraj != broj.data() + broj.size() || n >= avatari->children().size()) n = 0;
    if (const auto* p = avatari->children()[n]->get<platform::Picture>()) slika.setImage(p->image());
}

}  // namespace AvatarSlika
