// The notice that an extra hint was earned: fades in, stays 3 s, fades out.
#pragma once

#include "platform/Component.h"

namespace platform {
class Picture;
class Label;
}  // namespace platform

class PomocNagrada : public platform::Copyable<PomocNagrada> {
public:
    void awake() override;
    void onEnable() override;

    // The notice's picture and text; found on this element and below it when not set.
    platform::Picture* slika = nullptr;
    platform::Label* text = nullptr;

private:
    platform::Routine Animacija();
    void Providnost(float a);
};
