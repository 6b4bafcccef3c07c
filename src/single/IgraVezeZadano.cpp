// Outside calls of the board screens in this build.
#include "single/IgraVezeZadano.h"

#include "core/Globals.h"

void IgraVezeZadano::PosaljiPoene(char, int) {}
void IgraVezeZadano::DodajOdigranuPartiju() {}
void IgraVezeZadano::UnistiBanerGlavnogMenija() {}
void IgraVezeZadano::UcitajOglas() {}
bool IgraVezeZadano::OglasUcitan() const { return false; }
void IgraVezeZadano::PrikaziOglas() {}
void IgraVezeZadano::ReceiveDataServer1() {}
void IgraVezeZadano::OdrzavajVezu() {}
bool IgraVezeZadano::PonovoPovezi() { return false; }
void IgraVezeZadano::ZatvoriVezu()
{
    Globals::server.reset();
}
