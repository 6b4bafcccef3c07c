// A looping tutorial video inside a picture of a tutorial panel; plays while the panel is shown.
#pragma once

#include "platform/Component.h"

#include <string>

namespace platform {
class Button;
class RawPicture;
}  // namespace platform
class VideoPlayer;

class Pomoc_video : public platform::Copyable<Pomoc_video> {
public:
    static constexpr const char* kImage = "video";
    static constexpr const char* kDugme = "dugme";

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Makes the panel's button usable (bound by a layout to the end of a video, if at all).
    void VideoZavrsen();

    // Where the frames are shown; the child "video" when not set.
    platform::RawPicture* image = nullptr;
    // The tutorial clip asset.
    std::string videoToPlay = "pictures/video/tutorial";
    // The panel's button; the child "dugme" when not set (may be absent).
    platform::Button* dugme = nullptr;
    // Created on this element when the component wakes.
    VideoPlayer* videoPlayer = nullptr;
};
