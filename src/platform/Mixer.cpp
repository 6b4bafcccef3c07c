// SDL_mixer's functions looked up in the library loaded at run time.
#include "platform/Mixer.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

const Mixer* Mixer::load(std::string& why)
{
    static std::once_flag once;
    static Mixer mixer;
    static const Mixer* loaded = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        // Kept loaded for the life of the process: the mixer's threads and decoders live in it.
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            failure = std::string("SDL_mixer: ") + dlerror();
            return;
        }
#define TESSARION_MIXER_LOOKUP(name)                                         \
    mixer.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (!mixer.name) {                                                       \
        failure = "SDL_mixer has no " #name;                                 \
        return;                                                              \
    }
        TESSARION_MIXER_FUNCTIONS(TESSARION_MIXER_LOOKUP)
#undef TESSARION_MIXER_LOOKUP
        loaded = &mixer;
    });
    why = failure;
    return loaded;
}

}  // namespace platform
