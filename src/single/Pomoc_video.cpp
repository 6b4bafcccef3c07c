// Tutorial video panel.
#include "single/Pomoc_video.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/RawPicture.h"
#include "platform/LayoutBinder.h"
#include "single/VideoPlayer.h"

void Pomoc_video::awake()
{
    platform::LayoutBinder b(element());
    if (!image) b(kImage, image);
    if (b.failed()) return fail(b.message());
    if (!dugme)
        if (platform::Element* e = element().find(kDugme))
            dugme = e->get<platform::Button>();
    if (!tekst)
        if (platform::Element* e = element().find(element().name() + kTekst))
            tekst = e->get<platform::Label>();
    if (tekst) mjestoTeksta_ = tekst->element().position();
    videoPlayer = &element().add<VideoPlayer>();
    videoPlayer->playOnAwake = false;
    videoPlayer->loop = VideoPlayer::Loop::Repeat;
    videoPlayer->clip = videoToPlay;
    videoPlayer->fit = VideoPlayer::Fit::Width;
}

void Pomoc_video::onEnable()
{
    PrikaziVideo(true);
    videoPlayer->clip = videoToPlay;
    videoPlayer->prepareCompleted = [this] {
        videoPlayer->target = image;
        videoPlayer->play();
    };
    // The player has said why on stderr; the card says what the video would have shown.
    videoPlayer->prepareFailed = [this](const std::string&) { PrikaziVideo(false); };
    videoPlayer->prepare();
}

void Pomoc_video::onDisable()
{
    videoPlayer->stop();
    videoPlayer->prepareCompleted = nullptr;
    videoPlayer->prepareFailed = nullptr;
}

void Pomoc_video::PrikaziVideo(bool video)
{
    platform::Element& slika = image->element();
    // Without a text there is nothing better to show than the empty area.
    slika.setActive(video || !tekst);
    if (tekst) tekst->element().setPosition(video ? mjestoTeksta_ : slika.position());
}

void Pomoc_video::VideoZavrsen()
{
    if (dugme)
        dugme->setUsable(true);
}
