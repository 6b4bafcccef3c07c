// The board screens' outside calls as wired in this build. The backend client, the hub client, the
// rating counter and the advertising layer are filled in here as they land; a call whose part is not in
// the build does nothing, which is also what a player who is not logged in gets.
#pragma once

#include "single/IgraVeze.h"

class IgraVezeZadano : public IgraVeze {
public:
    void PosaljiPoene(char tabela, int pobjeda) override;
    void DodajOdigranuPartiju() override;
    void UnistiBanerGlavnogMenija() override;
    void UcitajOglas() override;
    bool OglasUcitan() const override;
    void PrikaziOglas() override;
    void ReceiveDataServer1() override;
    void OdrzavajVezu() override;
    bool PonovoPovezi() override;
    void ZatvoriVezu() override;
};
