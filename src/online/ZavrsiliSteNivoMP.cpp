// The match result panel.
#include "online/ZavrsiliSteNivoMP.h"

#include "core/Stanje.h"
#include "core/Iskustvo.h"
#include "core/Konst.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "sound/Zvuk.h"

#include <cassert>

namespace {
// Presents the result chosen by Globals::vrstaPoruke: 1 round won, 2 match won, 3 draw, 4 round
// lost, 5 match lost. onEnable resets the panel, picks the picture and starts Animacija, which
// fades out again for a round result and goes on to rewards and badges for 2 and 5. NivoPaKraj
// then checks for a new level and shows the end button last. awake must have run first, as the
// later steps use the elements it finds.
constexpr const char* kJezici[] = {"EN", "NJ", "FR", "SR", "HR"};
constexpr float kVisinaBedza = 178.9f;
}  // namespace

ZavrsiliSteNivoMP::Slike ZavrsiliSteNivoMP::Skup(const std::string& ime)
{
    Slike s;
    for (int i = 0; i < 5; ++i)
        s[i] = "mp_" + ime + "_" + kJezici[i];
    return s;
}

int ZavrsiliSteNivoMP::IndeksJezika()
{
    for (int i = 0; i < 5; ++i)
        if (stanje().tabla.jezik == kJezici[i])
            return i;
    return 0;
}

Protivnik::Nagrada ZavrsiliSteNivoMP::NagradaMP()
{
    ZasticeneVrijednosti sifra;
    Protivnik::Nagrada n;
    if (stanje().mec.protivnikNapustio) {
        if (stanje().mec.pobjeda >= 0 && stanje().mec.pobjeda <= 2) {
            const int jedinica = stanje().mec.pobjeda + 1;
            n.oznaka = "+" + std::to_string(5 * jedinica);
            n.coins = jedinica * sifra.DecryptInt(Konst::dodajCoinsPrekinuta());
        }
    } else {
        n.oznaka = "+20";
        n.coins = sifra.DecryptInt(Konst::dodajCoinsPobjeda());
    }
    n.xp = sifra.DecryptInt(stanje().profil.poeni);
    return n;
}

void ZavrsiliSteNivoMP::awake()
{
    // The badges and the button are searched from the parent, because they lie beside the picture
    // rather than below it.
    platform::Element* panel = element().parent() ? element().parent() : &element();
    auto trazi = [panel](const char* ime) {
        platform::Element* e = panel->find(ime);
        assert(e && "the result panel lacks one of its elements");
        return e;
    };
    if (!slika)
        slika = element().get<platform::Picture>();
    assert(slika && "ZavrsiliSteNivoMP sits on a picture");
    button = trazi("ButtonKraj");
    dodatakCoins = trazi("dodatakCoins");
    dodatakXP = trazi("dodatakXP");
    dodatakCoinsTxt = trazi("dodatakCoinsTxt")->get<platform::Label>();
    dodatakXPTxt = trazi("dodatakXPTxt")->get<platform::Label>();
    osvojenLevel = trazi("osvojenLevel")->get<platform::Picture>();
    // Kept before a result can move the badge: a lost match centres it at x 0, and a won match
    // puts it back here.
    xpX_ = dodatakXP->position().x;
}

void ZavrsiliSteNivoMP::onEnable()
{
    button->setActive(false);
    dodatakCoins->setActive(false);
    dodatakXP->setActive(false);
    osvojenLevel->element().setActive(false);
    dodatakCoins->setAlpha(0);

    const int jezik = IndeksJezika();
    const Slike* skupovi[] = {nullptr, &pobjedaRunda, &pobjedaIgra, &nerjeseno, &izgubljenaRunda, &izgubljenaIgra};
    if (stanje().mec.vrstaPoruke >= 1 && stanje().mec.vrstaPoruke <= 5)
        slika->setImage((*skupovi[stanje().mec.vrstaPoruke])[jezik]);
    element().setSize({40, 20});
    element().setAlpha(0);
    startRoutine(Animacija(), "Animacija");
}

void ZavrsiliSteNivoMP::onDisable()
{
    // Ends the presentation wherever it stands; rewards it has not reached yet are not granted.
    stopRoutines();
}

void ZavrsiliSteNivoMP::Sacuvaj()
{
    if (sacuvaj)
        sacuvaj();
}

platform::Routine ZavrsiliSteNivoMP::Pojavi(platform::Element& bedz)
{
    bedz.setAlpha(0);
    while (bedz.alpha() < 1) {
        // The clamp makes the loop end at exactly 1, whatever rounding the 0.05 steps add up to.
        bedz.setAlpha(std::min(1.0f, bedz.alpha() + 0.05f));
        co_await platform::nextFrame();
    }
}

platform::Routine ZavrsiliSteNivoMP::Animacija()
{
    for (int i = 0; i < 20; ++i) {
        element().setAlpha(std::min(1.0f, element().alpha() + 0.05f));
        element().setSize({static_cast<float>((i / 2) * 40), static_cast<float>((i / 2) * 20)});
        co_await platform::nextFrame();
    }
    co_await platform::seconds(3);

    const int vrsta = stanje().mec.vrstaPoruke;
    if (vrsta != 2 && vrsta != 5) {
        for (int i = 0; i < 20; ++i) {
            element().setAlpha(std::max(0.0f, element().alpha() - 0.05f));
            co_await platform::nextFrame();
        }
        co_return;
    }

    const bool gost = stanje().profil.ulogovanKaoGost;
    const int poeni = sifra.DecryptInt(stanje().profil.poeni);
    if (vrsta == 2) {
        const Protivnik::Nagrada n = nagrada ? nagrada() : NagradaMP();
        if (!n.oznaka.empty()) {
            dodatakCoinsTxt->setText(n.oznaka);
            sifra.Promijeni(stanje().profil.coins, n.coins);
        }
        if (!gost)
            stanje().profil.igracXP += n.xp;
        Sacuvaj();
        dodatakXPTxt->setText("XP +" + std::to_string(gost ? 0 : n.xp));
        dodatakCoins->setPosition({gost ? 0.0f : -102.0f, kVisinaBedza});
        dodatakCoins->setActive(true);
        dodatakXP->setPosition({xpX_, kVisinaBedza});
        dodatakXP->setActive(!gost);
        co_await Pojavi(*dodatakCoins);
        if (!gost)
            co_await Pojavi(*dodatakXP);
    } else {
        if (!gost)
            stanje().profil.igracXP += poeni;
        Sacuvaj();
        dodatakXPTxt->setText("XP +" + std::to_string(poeni));
        dodatakXP->setPosition({0, kVisinaBedza});
        dodatakXP->setActive(!gost);
        if (!gost)
            co_await Pojavi(*dodatakXP);
    }
    co_await NivoPaKraj();
}

platform::Routine ZavrsiliSteNivoMP::NivoPaKraj()
{
    if (Iskustvo::ProvjeriXP()) {
        sifra.Promijeni(stanje().profil.coins, sifra.DecryptInt(Konst::osvojenLevelNagrada()));
        Sacuvaj();
        const std::string& j = stanje().tabla.jezik;
        const std::string* slikaNivoa = j == "EN" ? &osvojenLevel_EN : j == "NJ" ? &osvojenLevel_NJ
            : j == "FR"                                                          ? &osvojenLevel_FR
            : j == "HR"                                                          ? &osvojenLevel_HR
            : j == "SR"                                                          ? &osvojenLevel_SR
                                                                                 : nullptr;
        if (slikaNivoa)
            osvojenLevel->setImage(*slikaNivoa);
        Zvuk::Play(efekat::osvojenNivo);
        osvojenLevel->element().setActive(true);
    }
    co_await platform::seconds(1);
    button->setActive(true);
    if (krajPrikazan)
        krajPrikazan();
}
