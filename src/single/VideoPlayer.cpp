// Video player: frame timing and the hand-over to the raw picture.
#include "single/VideoPlayer.h"

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/RawPicture.h"
#include "platform/Log.h"

void VideoPlayer::awake()
{
    if (playOnAwake)
        play();
}

void VideoPlayer::prepare()
{
    if (!clip_ || loadedName_ != clip) {
        clip_.reset();
        auto bytes = engine().resources().text(clip + ".tvid");
        auto parsed = bytes ? VideoClip::parse(*bytes) : base::Result<VideoClip>(base::Error{bytes.error()});
        if (!parsed) {
            platform::logLine(platform::LogKind::DataError, "video \"" + clip + "\": " + parsed.error());
            if (prepareFailed) prepareFailed(parsed.error());
            return;
        }
        clip_ = std::move(parsed.value());
        loadedName_ = clip;
    }
    preparing_ = true;
}

void VideoPlayer::play()
{
    if (!clip_)
        prepare();
    if (!clip_)
        return;
    playing_ = true;
    time_ = 0;
    Show(0);
}

void VideoPlayer::stop()
{
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::onDisable()
{
    stop();
    preparing_ = false;
}

void VideoPlayer::update()
{
    if (preparing_) {
        // Cleared before the call, so the callback may itself call prepare().
        preparing_ = false;
        if (prepareCompleted)
            prepareCompleted();
    }
    if (!playing_ || !clip_)
        return;
    time_ += engine().time().deltaTime();
    int f = static_cast<int>(time_ * clip_->fps());
    if (f >= clip_->frameCount()) {
        // The last frame stays on the picture. playing_ is cleared first, so the callback can
        // start the clip again.
        if (loop == Loop::Once) {
            playing_ = false;
            if (loopPointReached)
                loopPointReached();
            return;
        }
        // Keeps the overshoot instead of restarting at zero: with 48 frames at 24 per second, 2.1
        // s gives frame 50, which becomes 0.1 s and frame 2.
        time_ -= static_cast<double>(clip_->frameCount()) / clip_->fps();
        f %= clip_->frameCount();
    }
    // Decoding builds a whole picture, so it is done only when the frame changes.
    if (f != shown_)
        Show(f);
}

void VideoPlayer::Show(int f)
{
    shown_ = f;
    if (!target)
        return;
    target->setPixels(clip_->width(), clip_->height(), clip_->decode(f));
    if (fit == Fit::Width) {
        platform::Element& e = target->element();
        // An element 320 wide showing a 640 x 360 clip becomes 180 high.
        e.setSize({e.size().x, e.size().x * clip_->height() / clip_->width()});
    }
}
