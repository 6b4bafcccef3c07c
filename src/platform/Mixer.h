#pragma once
// SDL_mixer, loaded when the sound device is opened instead of with the program: its libraries (the
// decoders, a synthesizer and theirs, some thirty) took 4 ms of every start, and a game without sound
// (--headless) never needs them. Engine-internal: only Audio plays through it.

#include <SDL_mixer.h>

#include <string>

namespace platform {

// The SDL_mixer functions the audio calls, under their own names.
#define TESSARION_MIXER_FUNCTIONS(F) \
    F(Mix_Init)                      \
    F(Mix_Quit)                      \
    F(Mix_OpenAudio)                 \
    F(Mix_CloseAudio)                \
    F(Mix_AllocateChannels)          \
    F(Mix_ReserveChannels)           \
    F(Mix_GroupChannels)             \
    F(Mix_GroupAvailable)            \
    F(Mix_HaltChannel)               \
    F(Mix_HaltMusic)                 \
    F(Mix_FreeMusic)                 \
    F(Mix_FreeChunk)                 \
    F(Mix_LoadWAV)                   \
    F(Mix_LoadMUS)                   \
    F(Mix_VolumeMusic)               \
    F(Mix_PlayMusic)                 \
    F(Mix_PlayingMusic)              \
    F(Mix_Volume)                    \
    F(Mix_PlayChannel)               \
    F(Mix_Playing)                   \
    F(Mix_SetPanning)                \
    F(Mix_Pause)                     \
    F(Mix_Resume)

struct Mixer {
#define TESSARION_MIXER_FIELD(name) decltype(&::name) name = nullptr;
    TESSARION_MIXER_FUNCTIONS(TESSARION_MIXER_FIELD)
#undef TESSARION_MIXER_FIELD

    // Loads the library once (any thread; later calls give the same answer): null, with the reason in
    // `why`, when it or one of its functions is missing.
    static const Mixer* load(std::string& why);
};

}  // namespace platform
