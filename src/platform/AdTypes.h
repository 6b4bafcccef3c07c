#pragma once
// Small types shared by the advertising layer (HouseAds.h).

namespace platform {

// An ad request. Ours carry no targeting or extras, so every request is the default one.
struct AdRequest {};

enum class AdPosition { Top,
    Bottom };

// What loads do: succeed (the normal case) or fail (tests take the failure paths with it).
enum class AdLoadOutcome { Succeed,
    Fail };

}  // namespace platform
