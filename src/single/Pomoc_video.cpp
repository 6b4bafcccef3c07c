// Tutorial video panel.
#include "single/Pomoc_video.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/RawPicture.h"
#include "single/VideoPlayer.h"
#include "base/Verify.h"

// Plays a looping clip in a raw picture while the panel is shown. awake creates and sets up the
// player, onEnable prepares the clip, and playback starts only from the completion callback.
void Pomoc_video::awake()
{
    if (!image)
        if (platform::Element* e = element().find(kImage))
            image = e->get<platform::RawPicture>();
    if (!dugme)
        if (platform::Element* e = element().find(kDugme))
            dugme = e->get<platform::Button>();
    VERIFY(image, "Pomoc_video needs a raw picture to show the video in");
    videoPlayer = &element().add<VideoPlayer>();
    videoPlayer->playOnAwake = false;
    videoPlayer->loop = VideoPlayer::Loop::Repeat;
    videoPlayer->clip = videoToPlay;
    videoPlayer->fit = VideoPlayer::Fit::Width;
}

void Pomoc_video::onEnable()
{
    // Set again on each showing, so a changed videoToPlay takes effect.
    videoPlayer->clip = videoToPlay;
    // Assigned before prepare so that its completion cannot be missed.
    videoPlayer->prepareCompleted = [this] {
        videoPlayer->target = image;
        videoPlayer->play();
    };
    videoPlayer->prepare();
}

void Pomoc_video::onDisable()
{
    videoPlayer->stop();
    // Keeps a late completion from starting playback in a hidden panel.
    videoPlayer->prepareCompleted = nullptr;
}

void Pomoc_video::VideoZavrsen()
{
    if (dugme)
        dugme->setUsable(true);
}
