// Puts an avatar picture by number into a picture on any screen: the pictures are the children of the
// surviving object "Avatari", in number order (the avatar holder's list is made the same way).
#pragma once

#include <string_view>

namespace platform {
class Engine;
class Picture;
}  // namespace platform

namespace AvatarSlika {

// `broj` is decimal text from outside; anything else, or a number past the list, shows avatar 0. Nothing
// changes when the screen has no "Avatari".
void Postavi(platform::Engine& engine, platform::Picture& slika, std::string_view broj);

}  // namespace AvatarSlika
