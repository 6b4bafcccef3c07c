// A looping tutorial video inside a picture of a tutorial panel; plays while the panel is shown.
#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"

#include <string>

namespace platform {
class Button;
class Label;
class RawPicture;
}  // namespace platform
class VideoPlayer;

class Pomoc_video : public platform::Copyable<Pomoc_video> {
public:
    static constexpr const char* kImage = "video";
    static constexpr const char* kDugme = "dugme";
    // The caption's name is the panel's name followed by this ("pomocPocetakTekst").
    static constexpr const char* kTekst = "Tekst";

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
    // The card's text under the video; it stands in the video's place when the clip cannot be played
    // (may be absent).
    platform::Label* tekst = nullptr;
    // Created on this element when the component wakes.
    VideoPlayer* videoPlayer = nullptr;

private:
    // Shows the video's area or, when the clip failed, the text alone in the middle of its place.
    void PrikaziVideo(bool video);

    platform::Vec2 mjestoTeksta_{};
};
