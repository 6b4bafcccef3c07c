// A small video player component: prepares a clip asset, then plays its frames into a raw picture on
// game time, once or looping.
#pragma once

#include "platform/Component.h"
#include "single/VideoClip.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {
class RawPicture;
}

class VideoPlayer : public platform::Copyable<VideoPlayer> {
public:
    enum class Loop { Once,
        Repeat };
    // How the output fills its picture's element: keep the element's width and set its height to the
    // clip's aspect, or leave the element as it is.
    enum class Fit { Width,
        Stretch };

    // The clip asset's name, without the ".tvid" ending ("pictures/video/tutorial").
    std::string clip;
    bool playOnAwake = false;
    Loop loop = Loop::Repeat;
    Fit fit = Fit::Width;
    // Where the frames are shown; set it before playing.
    platform::RawPicture* target = nullptr;
    // Called once when a prepare() has loaded the clip (in a later frame).
    std::function<void()> prepareCompleted;
    // Called when a clip that plays once reaches its end.
    std::function<void()> loopPointReached;
    // Called (in the same frame) when prepare() cannot load the clip, with the reason.
    std::function<void(const std::string&)> prepareFailed;

    void awake() override;
    void update() override;
    void onDisable() override;

    // Loads the clip; prepareCompleted follows in the next frame. A clip that cannot be loaded is
    // reported on stderr and to prepareFailed, and never completes.
    void prepare();
    // Starts from the first frame (preparing first when needed).
    void play();
    void stop();

    bool isPrepared() const { return clip_.has_value() && !preparing_; }
    bool isPlaying() const { return playing_; }
    // The frame shown last, -1 before the first.
    int frame() const { return shown_; }

private:
    void Show(int frame);

    std::optional<VideoClip> clip_;
    std::string loadedName_;
    bool preparing_ = false;
    bool playing_ = false;
    double time_ = 0;
    int shown_ = -1;
};
