// The avatar pictures of every screen: a component on the object "Avatari" that survives screen changes;
// an avatar number is an index into its list. Number 0 is the default and never offered.
#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

// Its element's children carry the pictures, in number order; their picture names fill AvatariSlike.
class AvatariHolder : public platform::Component {
public:
    static constexpr const char* imeObjekta = "Avatari";

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The picture of avatar `broj`, or empty for a number outside the list.
    std::string Slika(int broj) const;

    std::vector<std::string> AvatariSlike;

    // The first holder, which survives; later ones (a new load of the menu) do nothing.
    static inline AvatariHolder* instance = nullptr;
    static inline bool created = false;
};
