// The surviving avatar list.
#include "shell/AvatariHolder.h"

#include "platform/Element.h"
#include "platform/Picture.h"

// Gathers the image names of the child pictures in child order, passing over children without a
// picture; the first holder to start claims the shared instance.
void AvatariHolder::awake()
{
    AvatariSlike.clear();
    for (const auto& dijete : element().children())
        if (const auto* slika = dijete->get<platform::Picture>()) AvatariSlike.push_back(slika->image());
}

void AvatariHolder::start()
{
    if (created) return;
    instance = this;
    element().keepAcrossScreens();
    created = true;
}

void AvatariHolder::onDestroy()
{
    // A later holder never claimed the instance, so its end must not release it.
    if (instance == this) {
        instance = nullptr;
        created = false;
    }
}

std::string AvatariHolder::Slika(int broj) const
{
    return broj >= 0 && broj < static_cast<int>(AvatariSlike.size()) ? AvatariSlike[broj] : std::string();
}
