// Sound output on SDL2_mixer, with the same calls running silently when no device is available.
//
// Channels: 0 .. kMaxSources-1 belong to the audio sources (one each, reserved so the mixer never hands
// them out), the next kPoolChannels form the pool's group.
#include "platform/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>

#include "base/Verify.h"
#include "platform/Mixer.h"
#include "platform/Log.h"
#include "platform/Threads.h"

namespace platform {

using base::Result;

namespace {

// The pool channels follow the source channels directly: with kMaxSources at 32 they are mixer
// channels 32 to 47. Only that range joins the group, so searching the group for a free channel
// cannot return one that belongs to a source.
constexpr int kPoolChannels = 16;
constexpr int kPoolGroup = 1;

// The mixer's functions: loaded whenever a device exists.
const Mixer& mix()
{
    std::string missing;
    const Mixer* mixer = Mixer::load(missing);
    VERIFY(mixer, "SDL_mixer is loaded before a device opens");
    return *mixer;
}

// Clamps before scaling, so an out-of-range volume cannot leave the mixer's range: 0.5 gives 64 of
// 128, and 1.7 gives 128.
int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }
// The panning call takes a byte per side, so the scale here is 0..255: 0.5 gives 127, the fraction
// being cut off.
Uint8 panVolume(float volume) { return static_cast<Uint8>(std::clamp(volume, 0.0f, 1.0f) * 255.0f); }

// Holds the process-wide Audio. As a local static it is created on first use, whichever of
// install() and shared() comes first.
std::unique_ptr<Audio>& sharedSlot()
{
    static std::unique_ptr<Audio> slot;
    return slot;
}

}  // namespace

struct Audio::Device {
    struct PoolChannel {
        // 0 until the channel is first used, which matches no pool id because those start at 1.
        // The entry is not cleared when the sound ends, so it names the last sound started here,
        // not necessarily one still playing.
        PoolSoundId sound = 0;
        int priority = 0;
        std::uint64_t started = 0;  // play counter, for "the oldest"
    };

    std::vector<Mix_Chunk*> sourceChunks;  // by source id; null when the file is missing
    std::vector<Mix_Chunk*> poolChunks;    // by pool id - 1
    std::array<PoolChannel, kPoolChannels> pool{};
    std::uint64_t plays = 0;
    Mix_Music* music = nullptr;

    // Opening takes three steps: the subsystem (quick, on the frame thread), the mixer's library and the
    // device itself (slow: the sound server or the hardware is asked; it may run on a thread of its own, as
    // nothing else touches the mixer meanwhile) and the channels (on the frame thread again).
    static bool startSubsystem()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine(LogKind::Warning, std::string("no audio (") + SDL_GetError() + "); sounds are silent");
            return false;
        }
        return true;
    }

    // After a device that did not open. Stopping waits for SDL's device watcher thread to end (up to a
    // tenth of a second or two), so a game that is starting leaves it to its end.
    static void stopSubsystem()
    {
        std::string missing;
        if (const Mixer* mixer = Mixer::load(missing)) mixer->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Why the device did not open, or "".
    static std::string openDevice()
    {
        std::string missing;
        const Mixer* mixer = Mixer::load(missing);
        if (!mixer) return missing;
        mixer->Mix_Init(MIX_INIT_OGG);
        if (mixer->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return SDL_GetError();
        return {};
    }

    // The device, or null after a warning when it did not open; the subsystem then stays started until
    // stopSubsystem().
    static std::unique_ptr<Device> finish(const std::string& failure)
    {
        if (!failure.empty()) {
            logLine(LogKind::Warning, "no audio device (" + failure + "); sounds are silent");
            return nullptr;
        }
        mix().Mix_AllocateChannels(kMaxSources + kPoolChannels);
        mix().Mix_ReserveChannels(kMaxSources);
        mix().Mix_GroupChannels(kMaxSources, kMaxSources + kPoolChannels - 1, kPoolGroup);
        return std::make_unique<Device>();
    }

    ~Device()
    {
        mix().Mix_HaltChannel(-1);
        mix().Mix_HaltMusic();
        if (music != nullptr) mix().Mix_FreeMusic(music);
        for (Mix_Chunk* c : sourceChunks) {
            if (c != nullptr) mix().Mix_FreeChunk(c);
        }
        for (Mix_Chunk* c : poolChunks) {
            if (c != nullptr) mix().Mix_FreeChunk(c);
        }
        mix().Mix_CloseAudio();
        mix().Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static Mix_Chunk* load(const std::filesystem::path& file)
    {
        if (file.empty()) return nullptr;
        Mix_Chunk* chunk = mix().Mix_LoadWAV(file.c_str());
        if (chunk == nullptr) logLine(LogKind::Warning, "cannot play " + file.string() + ": " + SDL_GetError());
        return chunk;
    }

    // A free pool channel, else the one playing the lowest priority (the oldest among equals), or -1
    // when every channel plays something more important than `priority`.
    int poolChannelFor(int priority)
    {
        const int free = mix().Mix_GroupAvailable(kPoolGroup);
        if (free >= 0) return free;
        int best = -1;
        for (int i = 0; i < kPoolChannels; ++i) {
            const PoolChannel& c = pool[static_cast<std::size_t>(i)];
            if (c.priority > priority) continue;
            if (best < 0 || c.priority < pool[static_cast<std::size_t>(best)].priority ||
                (c.priority == pool[static_cast<std::size_t>(best)].priority && c.started < pool[static_cast<std::size_t>(best)].started)) {
                best = i;
            }
        }
        return best < 0 ? -1 : kMaxSources + best;
    }
};

Audio::Audio(std::filesystem::path assetsFolder, Mode mode) : resources_(std::move(assetsFolder))
{
    if (mode == Mode::Silent || !Device::startSubsystem()) return;
    if (mode == Mode::DeviceSoon) {
        opening_ = std::async(kBackground, &Device::openDevice);
        return;
    }
    device_ = Device::finish(Device::openDevice());
    if (!device_) Device::stopSubsystem();
}

Audio::~Audio()
{
    // A device still opening is waited for and closed with the rest.
    if (opening_.valid()) device_ = Device::finish(opening_.get());
    if (!device_ && subsystemLeftStarted_) Device::stopSubsystem();
}

void Audio::update()
{
    // Without threads the opening was deferred to here: it runs now, in the first frame.
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    device_ = Device::finish(opening_.get());
    subsystemLeftStarted_ = !device_;
    if (!device_) return;
    // What was asked for while it opened: every sound loaded, the music and the looping sources that play.
    for (const Source& source : sources_) device_->sourceChunks.push_back(Device::load(source.file));
    for (const std::filesystem::path& file : poolFiles_) device_->poolChunks.push_back(Device::load(file));
    if (musicLoaded_) {
        device_->music = mix().Mix_LoadMUS(musicFile_.c_str());
        if (device_->music == nullptr) {
            logLine(LogKind::Warning, "cannot play " + musicFile_.string() + ": " + SDL_GetError());
            musicLoaded_ = false;
        }
    }
    mix().Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (musicSilentPlaying_) startMusic();
    for (SourceId id = 0; id < static_cast<SourceId>(sources_.size()); ++id)
        if (sources_[static_cast<std::size_t>(id)].silentPlaying && sources_[static_cast<std::size_t>(id)].loop == Loop::Repeat)
            startSource(id);
}

// Replacing an Audio destroys the one held before, so references taken from shared() earlier must
// not be used afterwards.
void Audio::install(std::unique_ptr<Audio> audio) { sharedSlot() = std::move(audio); }

Audio& Audio::shared()
{
    // Without a prior install() the fallback is built once and kept. If no assets folder is
    // located, the relative path "assets" stands in, so shared() still has an object to return.
    if (!sharedSlot()) {
        const Result<std::filesystem::path> assets = Resources::locate({}, {});
        sharedSlot() = std::make_unique<Audio>(assets ? assets.value() : std::filesystem::path("assets"), Mode::Silent);
    }
    return *sharedSlot();
}

bool Audio::silent() const { return device_ == nullptr; }

std::filesystem::path Audio::soundFile(std::string_view resource) const
{
    const Result<std::filesystem::path> file = resources_.sound(resource);
    if (file) return file.value();
    logLine(LogKind::Warning, "sound \"" + std::string(resource) + "\" has no file: " + file.error());
    return {};
}

std::filesystem::path Audio::poolFile(std::string_view fileName) const
{
    const Result<std::filesystem::path> file = resources_.find("Sound/" + std::string(fileName));
    if (file) return file.value();
    logLine(LogKind::Warning, "pool sound \"" + std::string(fileName) + "\" has no file: " + file.error());
    return {};
}

bool Audio::loadMusic(std::string_view resource)
{
    stopMusic();
    musicResource_ = resource;
    musicFile_ = soundFile(resource);
    musicLoaded_ = !musicFile_.empty();
    if (device_) {
        if (device_->music != nullptr) mix().Mix_FreeMusic(device_->music);
        device_->music = musicLoaded_ ? mix().Mix_LoadMUS(musicFile_.c_str()) : nullptr;
        if (musicLoaded_ && device_->music == nullptr) {
            logLine(LogKind::Warning, "cannot play " + musicFile_.string() + ": " + SDL_GetError());
            musicLoaded_ = false;
        }
    }
    return musicLoaded_;
}

void Audio::setMusicVolume(float volume)
{
    musicVolume_ = volume;
    if (device_) mix().Mix_VolumeMusic(mixerVolume(volume));
}

void Audio::setMusicLoop(Loop loop) { musicLoop_ = loop; }

void Audio::playMusic()
{
    record({.kind = AudioEvent::Kind::MusicPlay, .name = musicResource_, .volume = musicVolume_, .loops = musicLoop_ == Loop::Repeat ? -1 : 0});
    musicSilentPlaying_ = musicLoaded_;
    startMusic();
}

void Audio::startMusic()
{
    if (!device_ || device_->music == nullptr) return;
    mix().Mix_VolumeMusic(mixerVolume(musicVolume_));
    mix().Mix_PlayMusic(device_->music, musicLoop_ == Loop::Repeat ? -1 : 1);
}

void Audio::stopMusic()
{
    if (!musicResource_.empty()) record({.kind = AudioEvent::Kind::MusicStop, .name = musicResource_});
    musicSilentPlaying_ = false;
    if (device_) mix().Mix_HaltMusic();
}

bool Audio::musicPlaying() const { return device_ ? mix().Mix_PlayingMusic() != 0 : musicSilentPlaying_; }

Audio::SourceId Audio::createSource(std::string_view resource)
{
    assert(sources_.size() < static_cast<std::size_t>(kMaxSources) && "more audio sources than Audio::kMaxSources");
    const SourceId id = static_cast<SourceId>(sources_.size());
    sources_.push_back({.resource = std::string(resource), .file = soundFile(resource)});
    if (device_) device_->sourceChunks.push_back(Device::load(sources_.back().file));
    return id;
}

void Audio::playSource(SourceId source)
{
    if (!validSource(source)) return;
    Source& s = sources_[static_cast<std::size_t>(source)];
    record({.kind = AudioEvent::Kind::SourcePlay, .name = s.resource, .volume = s.volume, .loops = s.loop == Loop::Repeat ? -1 : 0});
    s.silentPlaying = true;
    startSource(source);
}

void Audio::startSource(SourceId source)
{
    if (!device_) return;
    const Source& s = sources_[static_cast<std::size_t>(source)];
    Mix_Chunk* chunk = device_->sourceChunks[static_cast<std::size_t>(source)];
    if (chunk == nullptr) return;
    mix().Mix_Volume(source, mixerVolume(s.volume));
    mix().Mix_PlayChannel(source, chunk, s.loop == Loop::Repeat ? -1 : 0);  // restarts a playing channel
}

void Audio::stopSource(SourceId source)
{
    if (!validSource(source)) return;
    Source& s = sources_[static_cast<std::size_t>(source)];
    record({.kind = AudioEvent::Kind::SourceStop, .name = s.resource});
    s.silentPlaying = false;
    if (device_) mix().Mix_HaltChannel(source);
}

void Audio::setSourceLoop(SourceId source, Loop loop)
{
    if (validSource(source)) sources_[static_cast<std::size_t>(source)].loop = loop;
}

void Audio::setSourceVolume(SourceId source, float volume)
{
    if (!validSource(source)) return;
    sources_[static_cast<std::size_t>(source)].volume = volume;
    if (device_) mix().Mix_Volume(source, mixerVolume(volume));
}

bool Audio::sourcePlaying(SourceId source) const
{
    if (!validSource(source)) return false;
    return device_ ? mix().Mix_Playing(source) != 0 : sources_[static_cast<std::size_t>(source)].silentPlaying;
}

Audio::PoolSoundId Audio::poolLoad(std::string_view fileName)
{
    const std::filesystem::path file = poolFile(fileName);
    if (file.empty()) return 0;
    Mix_Chunk* chunk = nullptr;
    if (device_) {
        chunk = Device::load(file);
        if (chunk == nullptr) return 0;
    }
    poolNames_.emplace_back(fileName);
    poolFiles_.push_back(file);
    poolSilentPlaying_.push_back(false);
    if (device_) device_->poolChunks.push_back(chunk);
    return static_cast<PoolSoundId>(poolNames_.size());
}

void Audio::poolPlay(PoolSoundId sound) { poolPlay(sound, 1.0f, 1.0f, 0, 0, 1.0f); }

void Audio::poolPlay(PoolSoundId sound, float leftVolume, float rightVolume, int priority, int loops, float rate)
{
    if (!validPoolSound(sound)) return;
    const auto index = static_cast<std::size_t>(sound - 1);
    record({.kind = AudioEvent::Kind::PoolPlay, .name = poolNames_[index], .volume = leftVolume, .rightVolume = rightVolume, .priority = priority, .loops = loops, .rate = rate});
    poolSilentPlaying_[index] = true;
    if (!device_) return;
    const int channel = device_->poolChannelFor(priority);
    if (channel < 0) return;  // everything playing matters more
    mix().Mix_Volume(channel, MIX_MAX_VOLUME);
    mix().Mix_SetPanning(channel, panVolume(leftVolume), panVolume(rightVolume));
    if (mix().Mix_PlayChannel(channel, device_->poolChunks[index], loops) < 0) return;
    device_->pool[static_cast<std::size_t>(channel - kMaxSources)] = {sound, priority, ++device_->plays};
}

void Audio::poolStop(PoolSoundId sound)
{
    if (!validPoolSound(sound)) return;
    record({.kind = AudioEvent::Kind::PoolStop, .name = poolNames_[static_cast<std::size_t>(sound - 1)]});
    poolSilentPlaying_[static_cast<std::size_t>(sound - 1)] = false;
    if (!device_) return;
    for (int i = 0; i < kPoolChannels; ++i) {
        if (device_->pool[static_cast<std::size_t>(i)].sound == sound) mix().Mix_HaltChannel(kMaxSources + i);
    }
}

void Audio::poolPauseAll()
{
    record({.kind = AudioEvent::Kind::PoolPauseAll, .name = {}});
    poolPaused_ = true;
    if (device_) {
        for (int i = 0; i < kPoolChannels; ++i) mix().Mix_Pause(kMaxSources + i);
    }
}

void Audio::poolResumeAll()
{
    record({.kind = AudioEvent::Kind::PoolResumeAll, .name = {}});
    poolPaused_ = false;
    if (device_) {
        for (int i = 0; i < kPoolChannels; ++i) mix().Mix_Resume(kMaxSources + i);
    }
}

bool Audio::poolPlaying(PoolSoundId sound) const
{
    if (!validPoolSound(sound)) return false;
    if (!device_) return poolSilentPlaying_[static_cast<std::size_t>(sound - 1)];
    for (int i = 0; i < kPoolChannels; ++i) {
        if (device_->pool[static_cast<std::size_t>(i)].sound == sound && mix().Mix_Playing(kMaxSources + i) != 0) return true;
    }
    return false;
}

void Audio::record(AudioEvent event)
{
    // Dropping half at once keeps the costly shift of the vector rare: at 4096 entries the oldest
    // 2048 go, and the next trim comes only after another 2048 requests.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(event));
}

}  // namespace platform
