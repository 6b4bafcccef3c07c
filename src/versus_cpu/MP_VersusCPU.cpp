// The versus-computer opponent of the match core.
#include "versus_cpu/MP_VersusCPU.h"

#include "online/Multiplayer.h"

#include "base/Verify.h"
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/Mec.h"
#include "online/OnlineEkrani.h"
#include "platform/Engine.h"
#include "single/PracenjePrsta.h"
#include "versus_cpu/ZavrsiliSteNivoCPU.h"

#include <string>

namespace {

// Pocetak stops and starts the routine under this one name; with two different names the stop
// would miss the run left from the round before.
constexpr const char* kRutina = "CpuLogika";

}  // namespace

MP_VersusCPU::MP_VersusCPU(RandomSource& random) : cpu(partija, random) {}

void MP_VersusCPU::Pripremi(int levelCPU, int tipIgre)
{
    stanje().mec.LevelCPU = levelCPU;
    stanje().mec.tipIgre = tipIgre;
    stanje().mec.igracSuparnikIme = kIme;
    stanje().mec.igracSuparnikLevel = std::to_string(levelCPU);
    stanje().mec.igracSuparnikSlika = kSlika;
}

void MP_VersusCPU::Registruj(platform::Engine& engine)
{
    OnlineEkrani::RegistrujKomponente(engine);
    // Offered on the matchmaking screen after a long wait.
    Multiplayer::igrajProtivRacunara = [](platform::Engine& e) {
        Pripremi(stanje().mec.LevelCPU > 0 ? stanje().mec.LevelCPU : 1, stanje().mec.tipIgre);
        stanje().mec.igracStrana = true;
        e.loadScreen(ImenaEkrana::MPVersusCPU);
    };
    engine.screens().add(ImenaEkrana::MPVersusCPU, {.layout = Mec::kLayout, .build = {}, .controller = [] {
                                                        return std::make_unique<Mec>(std::make_unique<MP_VersusCPU>());
                                                    }});
}

void MP_VersusCPU::Pocni(Mec& mec)
{
    mec_ = &mec;
    partija.mec = &mec;
    cpu.DodijeliSmetnje(stanje().mec.LevelCPU);
}

void MP_VersusCPU::NovaRunda()
{
    VERIFY(mec_ != nullptr, "the match core starts its opponent before the first round");
    // Without a board neither the computer's routine nor the round's clock starts.
    if (!mec_->NapraviTablu())
        return;
    mec_->UbaciSlovaUMrezu();
    Pocetak();
}

void MP_VersusCPU::Pocetak()
{
    // One computer per round: a run left from the round before must not act on this one.
    mec_->stopRoutine(kRutina);
    // The routine keeps references to cpu and to the engine's clock, so both must outlive it.
    mec_->startRoutine(cpu.Rutina(mec_->engine().time()), kRutina);
    mec_->PocniRundu();
}

void MP_VersusCPU::MojeVrijemeIsteklo(int)
{
    // The computer's clock is the player's: it has found what it has found.
    mec_->SuparnikuIstekloVrijeme(cpu.CPU_KolikoPogodio);
}

void MP_VersusCPU::Napad(Smetnja smetnja)
{
    // Only raises a flag; CpuLogika::Tik acts on it at its next tick, after that tick's own find
    // and attack. A second ice during a freeze therefore adds no time.
    switch (smetnja) {
        case Smetnja::Bomba:
            cpu.CPU_Smetnja_Bomba = true;
            break;
        case Smetnja::Led:
            cpu.CPU_Smetnja_Led = true;
            break;
        case Smetnja::Zemljotres:
            cpu.CPU_Smetnja_Zemljotres = true;
            break;
    }
}

void MP_VersusCPU::RundaGotova()
{
    // The routine sees this at its next tick and ends, so the computer finds no words between
    // rounds.
    cpu.CPU_Aktivan = false;
}

void MP_VersusCPU::Nastavak(int sekundi)
{
    if (mec_->igraSpremna)
        cpu.NakonPauze(sekundi);
    mec_->vrijemeAktivno = !mec_->vrijemeVecZaustavljeno;
    // The same words laid out afresh, so a pause cannot be used to study the board; found words stay found.
    PracenjePrsta::PrikaziTablu(mec_->util.IzmjesajSlova(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3));
}

Protivnik::Nagrada MP_VersusCPU::NagradaPobjede() const
{
    return ZavrsiliSteNivoCPU::Nagrada(stanje().mec.LevelCPU, ZasticeneVrijednosti{}.DecryptInt(stanje().profil.poeni));
}
