// The short friend-request notice of every screen: shows "Main.DobiliStePoziv" and hides itself 5 s later; a tap opens
// the screen's request list "listaZahtjeva" if it has one.
#pragma once

#include "platform/Component.h"

class PozivZaPrijateljstvo : public platform::Copyable<PozivZaPrijateljstvo> {
public:
    static constexpr double trajanje = 5;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void ZatvoriPoziv();

private:
    platform::TimerId zatvori_ = 0;
};
