// In the browser SDL_mixer is linked into the program (a page loads no libraries at run time): its
// functions are simply taken by address. It plays through SDL's Web Audio output.
#include "platform/Mixer.h"

namespace platform {

const Mixer* Mixer::load(std::string& why)
{
    static const Mixer mixer = [] {
        Mixer linked;
#define TESSARION_MIXER_TAKE(name) linked.name = &::name;
        TESSARION_MIXER_FUNCTIONS(TESSARION_MIXER_TAKE)
#undef TESSARION_MIXER_TAKE
        return linked;
    }();
    why.clear();
    return &mixer;
}

}  // namespace platform
