#pragma once
// Sound output: background music, audio sources (one per effect) and the low-latency sound pool.
//
// Runs on SDL2_mixer when an audio device opens; otherwise (CI, --headless, no device) the same calls run
// silently. Either way every play, stop, pause and resume is recorded in events(), so tests can check
// which sounds a screen asked for. Resources are files under the assets folder: a resource name such as
// "Sound/Bomba" is assets/Sound/Bomba.ogg (or .wav); a pool file name such as "Tipka.ogg" is looked up in
// assets/Sound/. A missing or unplayable file logs one warning; its plays are still recorded.

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"

namespace platform {

enum class Loop { Once,
    Repeat };

// One recorded request.
struct AudioEvent {
    enum class Kind { MusicPlay,
        MusicStop,
        SourcePlay,
        SourceStop,
        PoolPlay,
        PoolStop,
        PoolPauseAll,
        PoolResumeAll };
    Kind kind = Kind::SourcePlay;
    std::string name;  // resource or pool file name; empty for pause-all and resume-all
    float volume = 1;  // music and sources: the volume at the time; pool: the left volume
    float rightVolume = 1;
    int priority = 0;  // pool only
    int loops = 0;     // pool: further repeats after the first play (-1 for ever); sources and music:
                       // 0 once, -1 repeating
    float rate = 1;    // pool only

    bool operator==(const AudioEvent&) const = default;
};

class Audio {
public:
    enum class Mode {
        Device,      // try the audio device, fall back to silent when it does not open
        DeviceSoon,  // the same, but the device opens on a thread of its own (it can take a tenth of a
                     // second) while the game shows its first frames: silent until update() takes it
        Silent,      // never touch a device
    };
    using SourceId = int;
    using PoolSoundId = int;
    // Number of audio sources an Audio can hold.
    static constexpr int kMaxSources = 32;

    Audio(std::filesystem::path assetsFolder, Mode mode);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    // The process-wide audio. install() is called once by main; without it shared() makes a silent one
    // over the assets folder that Resources::locate finds ($TESSARION_ASSETS in tests).
    static void install(std::unique_ptr<Audio> audio);
    static Audio& shared();

    // True when no device is in use (asked for, the device did not open, or it is still opening).
    bool silent() const;
    // Mode::DeviceSoon: takes the device once it has opened, with the sounds loaded meanwhile; the music and
    // the looping sources asked to play meanwhile start then. Called every frame; nothing to do otherwise.
    void update();

    // Music: one track at a time. loadMusic replaces the current one (stopping it); false when the resource
    // has no file (playMusic then records and plays nothing).
    bool loadMusic(std::string_view resource);
    void setMusicVolume(float volume);  // 0..1
    void setMusicLoop(Loop loop);
    void playMusic();  // from the beginning
    void stopMusic();
    bool musicPlaying() const;

    // Audio sources: one sound each, at most kMaxSources (asserted). A silent source counts as playing
    // from play until stop; a device source until its sound ends. Unknown ids are ignored.
    SourceId createSource(std::string_view resource);
    void playSource(SourceId source);  // from the beginning, restarting when it plays
    void stopSource(SourceId source);
    void setSourceLoop(SourceId source, Loop loop);
    void setSourceVolume(SourceId source, float volume);  // 0..1
    bool sourcePlaying(SourceId source) const;

    // Low-latency pool. poolLoad gives an id (> 0), 0 when the file is missing. Volumes are 0..1; loops is
    // the number of further repeats (-1 for ever); priority chooses which sound gives way when every pool
    // channel is busy (the lowest, then the oldest). The playback rate is recorded but the mixer plays at
    // the normal rate.
    PoolSoundId poolLoad(std::string_view fileName);
    void poolPlay(PoolSoundId sound);
    void poolPlay(PoolSoundId sound, float leftVolume, float rightVolume, int priority, int loops, float rate);
    void poolStop(PoolSoundId sound);  // stops every playing copy of the sound
    void poolPauseAll();
    void poolResumeAll();
    bool poolPlaying(PoolSoundId sound) const;
    // Between poolPauseAll() and poolResumeAll().
    bool poolPaused() const { return poolPaused_; }

    // The most recent requests, oldest first. A long game plays sounds for hours, so the log keeps at most
    // kMaxEvents: past that the older half is dropped.
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    static constexpr std::size_t kMaxEvents = 4096;

private:
    struct Device;

    // The file of a sound, or empty (with a warning) when there is none.
    std::filesystem::path soundFile(std::string_view resource) const;
    std::filesystem::path poolFile(std::string_view fileName) const;
    void record(AudioEvent event);
    // The device's part of playMusic and playSource (no event recorded).
    void startMusic();
    void startSource(SourceId source);
    bool validSource(SourceId source) const { return source >= 0 && source < static_cast<int>(sources_.size()); }
    bool validPoolSound(PoolSoundId sound) const { return sound >= 1 && sound <= static_cast<int>(poolNames_.size()); }

    Resources resources_;
    std::unique_ptr<Device> device_;     // null when silent
    std::future<std::string> opening_;   // Mode::DeviceSoon until update() takes it: why the device did not open, or ""
    bool subsystemLeftStarted_ = false;  // Mode::DeviceSoon without a device: stopped at the end

    struct Source {
        std::string resource;
        std::filesystem::path file;  // empty when the resource has none
        Loop loop = Loop::Once;
        float volume = 1;
        bool silentPlaying = false;
    };
    std::vector<Source> sources_;
    std::vector<std::string> poolNames_;            // index = id - 1
    std::vector<std::filesystem::path> poolFiles_;  // index = id - 1
    std::vector<bool> poolSilentPlaying_;           // index = id - 1
    bool poolPaused_ = false;

    std::string musicResource_;
    std::filesystem::path musicFile_;
    bool musicLoaded_ = false;
    float musicVolume_ = 1;
    Loop musicLoop_ = Loop::Once;
    bool musicSilentPlaying_ = false;

    std::vector<AudioEvent> events_;
};

}  // namespace platform
