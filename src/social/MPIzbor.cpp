// The mode picker and its friend picker.
#include "social/MPIzbor.h"

#include "core/Baneri.h"
#include "social/Drustvo.h"
#include "platform/LayoutBinder.h"
#include "hub/AvatarSlika.h"
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/Toggle.h"
#include "shell/Main_Menu.h"
#include "shell/PorukaDijalog.h"
#include "sound/Zvuk.h"
#include "versus_cpu/MP_VersusCPU.h"

#include <cmath>

namespace {

void UnistiBaner()
{
    Baneri::UnistiMainMenu();
}

constexpr platform::Color zelena{0.32f, 0.81f, 0.4f, 1};

}  // namespace

void MPIzbor::awake()
{
    platform::LayoutBinder n(element());
    n("osnovni", osnovni);
    n("prijatelji", prijatelji);
    n("protivCPU", protivCPU);
    n("friend", friend_);
    n("friendParent", friendParent);
    n("nemasPrijatelja", nemasPrijatelja);
    n("BrisanjeDijalog", BrisanjeDijalog);
    n("dodajPrijateljaTxt", dodajPrijateljaTxt);
    n("brisanjeIme", brisanjeIme);
    n("brisanjeText", brisanjeText);
    n("brisanjeBtnDaTxt", brisanjeBtnDaTxt);
    n("brisanjeBtnNeTxt", brisanjeBtnNeTxt);
    n("brisanjeSlika", brisanjeSlika);
    n("brisanjeBtnDa", brisanjeBtnDa);
    n("friendGore", friendGore);
    n("friendDolje", friendDolje);
    n("cpuClassicBtn", tipIgreBtn[0]);
    n("cpuFunBtn", tipIgreBtn[1]);
    n("prClassicBtn", tipIgrePrBtn[0]);
    n("prFunBtn", tipIgrePrBtn[1]);
    for (int i = 0; i < 5; ++i) n("cpuLevel" + std::to_string(i + 1), levelCpuBtn[i]);
    platform::Button *classic = nullptr, *fun = nullptr, *cpu = nullptr, *prijatelj = nullptr, *cpuIzlaz = nullptr,
                     *cpuPocni = nullptr, *prIzlaz = nullptr, *brisanjeNe = nullptr;
    n("mpClassic", classic);
    n("mpFun", fun);
    n("mpProtivCPU", cpu);
    n("mpPrijatelj", prijatelj);
    n("cpuIzadjiBtn", cpuIzlaz);
    n("cpuPocniBtn", cpuPocni);
    n("mpIzadji2", prIzlaz);
    n("brisanjeBtnNe", brisanjeNe);
    n.fromScreen("porukaDijalog", porukaDijalog);
    PorukaDijalog* dijalog = nullptr;  // only checked here: Poruka reaches it through porukaDijalog
    n.fromScreen("porukaDijalog", dijalog);
    if (n.failed()) return fail(n.message());

    Drustvo::Klik(classic, [this] { Classic_ButtonClick(); });
    Drustvo::Klik(fun, [this] { Fun_ButtonClick(); });
    Drustvo::Klik(cpu, [this] { ProtivCPU_Click(); });
    Drustvo::Klik(prijatelj, [this] { PPrijatelja_ButtonClick(); });
    Drustvo::Klik(cpuIzlaz, [this] { ProtivCPUIzlaz_Click(); });
    Drustvo::Klik(cpuPocni, [this] { ProtivCPU_PocniIgru(); });
    Drustvo::Klik(prIzlaz, [this] { Prijatelji_Izadji_Click(); });
    Drustvo::Klik(brisanjeNe, [this] { BrisanjeDijalog->setActive(false); });
    Drustvo::Klik(friendGore, [this] { Stranica(-vidljivihRedova); });
    Drustvo::Klik(friendDolje, [this] { Stranica(vidljivihRedova); });
    for (auto* par : {&tipIgreBtn, &tipIgrePrBtn}) {
        (*par)[0]->addListener([this](bool on) { if (on) Prijatelji_Classic_Click(); });
        (*par)[1]->addListener([this](bool on) { if (on) Prijatelji_Fun_Click(); });
    }
    for (int i = 0; i < 5; ++i)
        levelCpuBtn[i]->addListener([this, i](bool on) { if (on) LevelCPU_Click(i + 1); });
    platform::Button *dodaj = nullptr, *zahtjevi = nullptr;
    n("dodajPrijateljaBtn", dodaj);
    n("zahtjeviBtn", zahtjevi);
    Drustvo::Klik(dodaj, [this] { Otvori("dodajPrijatelja"); });
    Drustvo::Klik(zahtjevi, [this] { Otvori("listaZahtjeva"); });
    friend_->setActive(false);
    // The hub's answer to "PR" reaches the main menu, which has stored the players online by then.
    if (Main_Menu* meni = Drustvo::GlavniMeni(*this))
        meni->Prisustvo().NaSve(std::string(HubPoruke::PR), [this](const PrijemPrisustva::Polja&) {
            if (isActive()) startRoutine(SkiniListuPrijatelja(), "SkiniListuPrijatelja");
        });
}

void MPIzbor::Otvori(const char* panel)
{
    if (platform::Element* e = engine().find(panel)) e->setActive(true);
}

void MPIzbor::onEnable()
{
    Drustvo::Prevedi(dodajPrijateljaTxt, "MP.DodajPrijatelja");
    osnovni->setActive(true);
    prijatelji->setActive(false);
    protivCPU->setActive(false);
    BrisanjeDijalog->setActive(false);
    Drustvo::SakrijBaner();
}

void MPIzbor::onDisable()
{
    BrisiRedove();
    Drustvo::PrikaziBaner();
}

void MPIzbor::Classic_ButtonClick()
{
    UnistiBaner();
    stanje().mec.tipIgre = 1;
    stanje().mec.tipIgreMP = 1;
    engine().loadScreen(ImenaEkrana::Multiplayer);
}

void MPIzbor::Fun_ButtonClick()
{
    UnistiBaner();
    stanje().mec.tipIgre = 2;
    stanje().mec.tipIgreMP = 1;
    engine().loadScreen(ImenaEkrana::Multiplayer);
}

void MPIzbor::ProtivCPU_Click()
{
    if (stanje().mec.LevelCPU == 0) stanje().mec.LevelCPU = 1;
    if (stanje().mec.tipIgre == 0) stanje().mec.tipIgre = 2;
    osnovni->setActive(false);
    protivCPU->setActive(true);
    PostaviVarijantu();
    PostaviNivo();
}

void MPIzbor::ProtivCPUIzlaz_Click()
{
    osnovni->setActive(true);
    protivCPU->setActive(false);
}

// The toggles act as radio groups: the one for the current value is on, the others off.
void MPIzbor::PostaviVarijantu()
{
    for (auto* par : {&tipIgreBtn, &tipIgrePrBtn})
        for (int i = 0; i < 2; ++i) (*par)[i]->setOn(stanje().mec.tipIgre == i + 1);
}

void MPIzbor::PostaviNivo()
{
    for (int i = 0; i < 5; ++i) levelCpuBtn[i]->setOn(stanje().mec.LevelCPU == i + 1);
}

void MPIzbor::LevelCPU_Click(int nivo)
{
    stanje().mec.LevelCPU = nivo;
    PostaviNivo();
}

void MPIzbor::Prijatelji_Classic_Click() { IzaberiTip(1); }

void MPIzbor::Prijatelji_Fun_Click() { IzaberiTip(2); }

void MPIzbor::IzaberiTip(int tip)
{
    stanje().mec.tipIgre = tip;
    if (prijatelji->active()) stanje().drustvo.tipIgrePrijatelj = tip;
    PostaviVarijantu();
}

void MPIzbor::ProtivCPU_PocniIgru()
{
    UnistiBaner();
    MP_VersusCPU::Pripremi(stanje().mec.LevelCPU, stanje().mec.tipIgre);
    // The player's side generates the boards against the computer.
    stanje().mec.igracStrana = true;
    engine().loadScreen(ImenaEkrana::MPVersusCPU);
}

void MPIzbor::PPrijatelja_ButtonClick()
{
    stanje().mec.tipIgre = stanje().drustvo.tipIgrePrijatelj;
    stanje().mec.tipIgreMP = 2;
    osnovni->setActive(false);
    prijatelji->setActive(true);
    PostaviVarijantu();
    nemasPrijatelja->setActive(false);
    const int t = static_cast<int>(std::floor(engine().time().realTime()));
    if (stanje().drustvo.vrijemeIzmedjuPrijatelja == -1) {
        stanje().drustvo.vrijemeIzmedjuPrijatelja = t;
        if (stanje().veza.server) stanje().veza.server->send(std::string(HubPoruke::PR));
    } else if (t - stanje().drustvo.vrijemeIzmedjuPrijatelja < razmakPR) {
        // The players online of the last "PR" still serve; the friends list is asked again, since a
        // request accepted on either side since then adds a friend. Until it answers, the kept one shows.
        PrijateljiLista();
        startRoutine(SkiniListuPrijatelja(false), "SkiniListuPrijatelja");
    } else {
        stanje().drustvo.vrijemeIzmedjuPrijatelja = t;
        if (stanje().veza.server) stanje().veza.server->sendData(std::string(HubPoruke::PR), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    }
}

void MPIzbor::Prijatelji_Izadji_Click()
{
    BrisiRedove();
    prijatelji->setActive(false);
    osnovni->setActive(true);
}

void MPIzbor::Poruka(const char* kljuc) { porukaDijalog->get<PorukaDijalog>()->Prikazi(Drustvo::Prevod(kljuc)); }

platform::Routine MPIzbor::SkiniListuPrijatelja(bool porukaGreske)
{
    auto zahtjev = baza.posalji(baza.Adrese().listaPrijatelja(stanje().profil.igracID));
    co_await *zahtjev;
    const std::string odgovor = zahtjev->odgovor();
    if (odgovor == "Greska") {
        if (porukaGreske) Poruka("MP.Greska.Greska");
    } else {
        stanje().drustvo.prijateljiLista = odgovor == "NEMA" ? std::vector<std::string>{} : Prijatelji::CitajListu(odgovor);
        PrijateljiLista();
    }
}

void MPIzbor::NoviPrijatelj(const std::string& ime, int slika)
{
    for (const std::string& unos : stanje().drustvo.prijateljiLista)
        if (Prijatelji::Unos(unos).first == ime) return;
    stanje().drustvo.prijateljiLista.push_back(ime + "#" + std::to_string(slika));
    // Before the picker was first shown it has no rows to change.
    if (prijatelji && prijatelji->activeInHierarchy()) PrijateljiLista();
}

void MPIzbor::PrijateljiLista()
{
    nemasPrijatelja->setActive(stanje().drustvo.prijateljiLista.empty());
    BrisiRedove();
    for (const FBPrijatelji& p : Prijatelji::Redoslijed(stanje().drustvo.prijateljiLista, stanje().drustvo.prijateljiOnline))
        KreirajPrijatelja(p);
    prviRed_ = 0;
    Stranica(0);
}

void MPIzbor::KreirajPrijatelja(const FBPrijatelji& prijatelj)
{
    const std::string ime = Prijatelji::Unos(prijatelj.onlineIme).first;
    platform::Element& red = friend_->copyTo(*friendParent);
    red.setTag(tagFriends);
    red.setName("friend_" + ime);
    red.setActive(true);
    Drustvo::PrviLabel(red)->setPlainText(ime);
    Drustvo::Klik(red.find("btnDelete")->get<platform::Button>(), [this, ime, slika = prijatelj.onlineSlika] { PrijateljDeleteClick(ime, slika); });
    AvatarSlika::Postavi(engine(), *red.find("friendSlika")->get<platform::Picture>(), prijatelj.onlineSlika);
    auto* dugme = red.get<platform::Button>();
    platform::Label* online = red.find("friendOnline")->get<platform::Label>();
    if (prijatelj.isOnline) {
        online->setPlainText("ONLINE");
        online->setColor(zelena);
        dugme->setUsable(true);
        Drustvo::Klik(dugme, [this, ime] { PrijateljIzabranClick(ime); });
    } else {
        online->setPlainText("");
        dugme->setUsable(false);
    }
    redovi_.push_back(&red);
}

// Rows are stacked under friendParent's top edge; only one page of them is shown.
void MPIzbor::Stranica(int pomak)
{
    const int n = static_cast<int>(redovi_.size());
    prviRed_ = std::clamp(prviRed_ + pomak, 0, std::max(0, ((n - 1) / vidljivihRedova) * vidljivihRedova));
    const float visina = friendParent->size().y / vidljivihRedova;
    for (int i = 0; i < n; ++i) {
        const int mjesto = i - prviRed_;
        redovi_[i]->setActive(mjesto >= 0 && mjesto < vidljivihRedova);
        redovi_[i]->setPosition({0, friendParent->size().y / 2 - visina * (mjesto + 0.5f)});
    }
    friendGore->setUsable(prviRed_ > 0);
    friendDolje->setUsable(prviRed_ + vidljivihRedova < n);
    friendGore->element().setActive(n > vidljivihRedova);
    friendDolje->element().setActive(n > vidljivihRedova);
}

void MPIzbor::BrisiRedove()
{
    for (platform::Element* red : friendParent->findAllByTag(tagFriends))
        if (red != friend_) red->destroy();
    redovi_.clear();
    prviRed_ = 0;
    if (friendGore) {
        friendGore->element().setActive(false);
        friendDolje->element().setActive(false);
    }
}

void MPIzbor::PrijateljIzabranClick(const std::string& id)
{
    UnistiBaner();
    stanje().drustvo.pozivZaIgru["Posiljalac"] = id;
    if (stanje().veza.server)
        stanje().veza.server->sendData(HubPoruke::Spoji({HubPoruke::GmZ, stanje().profil.igracID, id, stanje().profil.igracIme,
                                           std::to_string(stanje().mec.tipIgre), std::to_string(stanje().profil.igracSlikaNova)}),
            NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    engine().loadScreen(ImenaEkrana::Multiplayer);
}

void MPIzbor::PrijateljDeleteClick(const std::string& id, const std::string& slika)
{
    brisanjeIme->setPlainText(id);
    AvatarSlika::Postavi(engine(), *brisanjeSlika, slika);
    Drustvo::Prevedi(brisanjeBtnDaTxt, "Sve.Da");
    Drustvo::Prevedi(brisanjeBtnNeTxt, "Sve.Ne");
    Drustvo::Prevedi(brisanjeText, "Multi.Brisanje.Text");
    BrisanjeDijalog->setActive(true);
    Drustvo::Klik(brisanjeBtnDa, [this, id] { BrisanjeDaClick(id); });
}

void MPIzbor::BrisanjeDaClick(const std::string& id)
{
    startRoutine(BrisanjePrijatelja(id), "BrisanjePrijatelja");
    BrisanjeDijalog->setActive(false);
}

platform::Routine MPIzbor::BrisanjePrijatelja(std::string id)
{
    auto zahtjev = baza.BrisiPrijatelja(id);
    co_await *zahtjev;
    if (zahtjev->odgovor() == "Greska") Poruka("MP.Greska.Greska");
    stanje().drustvo.prijateljiLista = Prijatelji::BezPrijatelja(stanje().drustvo.prijateljiLista, id);
    PrijateljiLista();
}
