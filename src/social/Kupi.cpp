// The store panel.
#include "social/Kupi.h"

#include "social/Drustvo.h"
#include "platform/LayoutBinder.h"
#include "core/Globals.h"
#include "core/Konst.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "sound/Zvuk.h"

namespace {
constexpr const char* kRedovi[] = {"bombe", "led", "zemljotres", "pomoc"};

std::string* Stanje(Kupi::Stavka s)
{
    switch (s) {
        case Kupi::Bomba: return &Globals::stanjeBomba;
        case Kupi::Led: return &Globals::stanjeLed;
        case Kupi::Zemljotres: return &Globals::stanjeZemljotres;
        case Kupi::Pomoc: return &Globals::stanjePomoc;
    }
    return nullptr;
}
}  // namespace

void Kupi::awake()
{
    platform::LayoutBinder n(element());
    for (int i = 0; i < 4; ++i) {
        const std::string red = kRedovi[i];
        n(red + "Txt", kolicinaTxt[i]);
        n("cena_" + red + "Txt", cijenaTxt[i]);
        n("stanje_" + red + "Txt", stanjeTxt[i]);
        n(red + "BtnL", btnL[i]);
        n(red + "BtnD", btnD[i]);
    }
    n("kupiCoinsTxt", coinsTxt);
    n("kupiCoinsNaslovTxt", coinsNaslovTxt);
    n("kupiPorukaTxt", porukaTxt);
    n("resetBtn", resetBtn);
    n("kupiPotvrdi", kupiBtn);
    if (n.failed()) return fail(n.message());
    for (int i = 0; i < 4; ++i) {
        btnL[i]->setAction([this, i] { Zvuk::Play(efekat::tipka); Promijeni(static_cast<Stavka>(i), minus); });
        btnD[i]->setAction([this, i] { Zvuk::Play(efekat::tipka); Promijeni(static_cast<Stavka>(i), 0); });
    }
    coinsMainTxt = engine().findComponent<platform::Label>("coinsTxt");
    resetBtn->setAction([this] { Zvuk::Play(efekat::tipka); Reset_Click(); });
    kupiBtn->setAction([this] { Kupi_Click(); });
}

void Kupi::onEnable()
{
    Drustvo::SakrijBaner();
    for (int i = 0; i < 4; ++i) cijenaTxt[i]->setText(std::to_string(Cijena(static_cast<Stavka>(i))));
    Drustvo::Prevedi(coinsNaslovTxt, "Kupi.Preostalo");
    Reset_Click();
}

void Kupi::Poruka(const char* kljuc)
{
    if (*kljuc == '\0')
        porukaTxt->setText("");
    else
        Drustvo::Prevedi(porukaTxt, kljuc);
}

void Kupi::onDisable() { Drustvo::PrikaziBaner(); }

int Kupi::Cijena(Stavka s) const
{
    switch (s) {
        case Bomba: return sifra.DecryptInt(Konst::cijenaBomba());
        case Led: return sifra.DecryptInt(Konst::cijenaLed());
        case Zemljotres: return sifra.DecryptInt(Konst::cijenaZemljotres());
        case Pomoc: return sifra.DecryptInt(Konst::cijenaPomoc());
    }
    return 0;
}

void Kupi::Promijeni(Stavka s, int smjer)
{
    if (smjer == minus) {
        if (kolicina[s] <= 0) return;
        trenutniCoins += Cijena(s);
        kolicina[s] -= 1;
        Poruka("");
    } else if (trenutniCoins < Cijena(s)) {
        Poruka("Kupi.NemaCoina");
        return;
    } else {
        trenutniCoins -= Cijena(s);
        kolicina[s] += 1;
        Poruka("");
    }
    IspisiKolicinu();
    ProvjeriStanje();
}

void Kupi::Reset_Click()
{
    Poruka("");
    kolicina = {};
    trenutniCoins = sifra.DecryptInt(Globals::coins);
    IspisiKolicinu();
    ProvjeriStanje();
}

void Kupi::IspisiKolicinu()
{
    const std::string imas = Drustvo::Prevod("Kupi.Imas");
    for (int i = 0; i < 4; ++i) {
        kolicinaTxt[i]->setText(std::to_string(kolicina[i]));
        stanjeTxt[i]->setText(imas + " " + std::to_string(sifra.DecryptInt(*Stanje(static_cast<Stavka>(i)))));
    }
    coinsTxt->setText(std::to_string(trenutniCoins));
}

void Kupi::ProvjeriStanje()
{
    bool ima = false, imaPlus = false;
    for (int i = 0; i < 4; ++i) {
        btnL[i]->setUsable(kolicina[i] > 0);
        // Beyond the coins it stays tappable, to say why it adds nothing, but shows faded.
        btnD[i]->element().setAlpha(trenutniCoins >= Cijena(static_cast<Stavka>(i)) ? 1.0f : 0.45f);
        ima = ima || kolicina[i] != 0;
        imaPlus = imaPlus || kolicina[i] > 0;
    }
    resetBtn->setUsable(ima);
    kupiBtn->setUsable(imaPlus);
}

void Kupi::Kupi_Click()
{
    Zvuk::Play(efekat::kupi);
    kupiBtn->setUsable(false);
    startRoutine(KupiIzabrano(), "KupiIzabrano");
}

platform::Routine Kupi::KupiIzabrano()
{
    Globals::coins = sifra.EncryptInt(trenutniCoins);
    for (int i = 0; i < 4; ++i) sifra.Promijeni(*Stanje(static_cast<Stavka>(i)), kolicina[i]);
    if (coinsMainTxt) coinsMainTxt->setText(std::to_string(sifra.DecryptInt(Globals::coins)));
    // Registered players only (a guest's counters live in memory); the panel stays until the save has been
    // answered, and a failed save goes with the next one.
    co_await baza.PosaljiData();
    // The panel stays, with the new stock and the coins left, and says that it is done.
    Reset_Click();
    Poruka("Kupi.Kupljeno");
}
