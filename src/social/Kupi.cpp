// The store panel.
#include "social/Kupi.h"

#include "social/Drustvo.h"
#include "platform/LayoutBinder.h"
#include "core/Stanje.h"
#include "core/Konst.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "sound/Zvuk.h"

namespace {
// The player's stock of row i.
std::string& Zaliha(std::size_t i) { return stanje().profil.*pojacanja[i].stanje; }
}  // namespace

void Kupi::awake()
{
    platform::LayoutBinder n(element());
    for (std::size_t i = 0; i < pojacanja.size(); ++i) {
        const std::string red = pojacanja[i].red;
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
    for (std::size_t i = 0; i < pojacanja.size(); ++i) {
        const Pojacanje vrsta = pojacanja[i].vrsta;
        btnL[i]->setAction([this, vrsta] { Zvuk::Play(efekat::tipka); Promijeni(vrsta, minus); });
        btnD[i]->setAction([this, vrsta] { Zvuk::Play(efekat::tipka); Promijeni(vrsta, 0); });
    }
    coinsMainTxt = engine().findComponent<platform::Label>("coinsTxt");
    resetBtn->setAction([this] { Zvuk::Play(efekat::tipka); Reset_Click(); });
    kupiBtn->setAction([this] { Kupi_Click(); });
}

void Kupi::onEnable()
{
    Drustvo::SakrijBaner();
    for (std::size_t i = 0; i < pojacanja.size(); ++i) cijenaTxt[i]->setText(std::to_string(Cijena(pojacanja[i].vrsta)));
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

int Kupi::Cijena(Pojacanje vrsta) const { return sifra.DecryptInt(Konst::cijena(vrsta)); }

void Kupi::Promijeni(Pojacanje vrsta, int smjer)
{
    const auto s = static_cast<std::size_t>(vrsta);
    if (smjer == minus) {
        if (kolicina[s] <= 0) return;
        trenutniCoins += Cijena(vrsta);
        kolicina[s] -= 1;
        Poruka("");
    } else if (trenutniCoins < Cijena(vrsta)) {
        Poruka("Kupi.NemaCoina");
        return;
    } else {
        trenutniCoins -= Cijena(vrsta);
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
    trenutniCoins = sifra.DecryptInt(stanje().profil.coins);
    IspisiKolicinu();
    ProvjeriStanje();
}

void Kupi::IspisiKolicinu()
{
    const std::string imas = Drustvo::Prevod("Kupi.Imas");
    for (std::size_t i = 0; i < pojacanja.size(); ++i) {
        kolicinaTxt[i]->setText(std::to_string(kolicina[i]));
        stanjeTxt[i]->setText(imas + " " + std::to_string(sifra.DecryptInt(Zaliha(i))));
    }
    coinsTxt->setText(std::to_string(trenutniCoins));
}

void Kupi::ProvjeriStanje()
{
    bool ima = false, imaPlus = false;
    for (std::size_t i = 0; i < pojacanja.size(); ++i) {
        btnL[i]->setUsable(kolicina[i] > 0);
        // Beyond the coins it stays tappable, to say why it adds nothing, but shows faded.
        btnD[i]->element().setAlpha(trenutniCoins >= Cijena(pojacanja[i].vrsta) ? 1.0f : 0.45f);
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
    stanje().profil.coins = sifra.EncryptInt(trenutniCoins);
    for (std::size_t i = 0; i < pojacanja.size(); ++i) sifra.Promijeni(Zaliha(i), kolicina[i]);
    if (coinsMainTxt) coinsMainTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.coins)));
    // Registered players only (a guest's counters live in memory); the panel stays until the save has been
    // answered, and a failed save goes with the next one.
    co_await baza.PosaljiData();
    // The panel stays, with the new stock and the coins left, and says that it is done.
    Reset_Click();
    Poruka("Kupi.Kupljeno");
}
