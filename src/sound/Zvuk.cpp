// The sound component: the effect table, playing and stopping effects, the music and its switch.
#include "sound/Zvuk.h"

#include <array>
#include <cassert>

#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "platform/Element.h"
#include "platform/Preferences.h"

namespace {

// How one effect plays: through its own audio source, or through the low-latency pool.
struct Efekt {
    efekat id;
    const char* resurs;  // sound resource of a source, or pool file name
    Zvuk::Izvor* izvor;  // the source, null for a pool sound
    Zvuk::PoolId* pool;  // the pool id, null for a source
    bool stajeSaSve;     // stopped by Stop(sve)
};

// Indexed by efekat value; sve has no sound.
const std::array<Efekt, 18> kEfekti = {{
    {efekat::sve, nullptr, nullptr, nullptr, false},
    {efekat::tipka, "Tipka.ogg", nullptr, &Zvuk::tipka, false},
    {efekat::pogodjenaRijec, "Sound/Pogodjena_Rijec", &Zvuk::zvukPogodjenaRijec, nullptr, true},
    {efekat::pogodjenaRijecSuparnik, "Sound/Pogodjena_Rijec_Suparnik", &Zvuk::zvukPogodjenaRijecSuparnik, nullptr, false},
    {efekat::svePogodjeno1Igrac, "Sound/Sve_Pogodjeno_1_Igrac", &Zvuk::zvukSvePogodjeno1Igrac, nullptr, true},
    {efekat::odbrojavanjePoena, "Odbrojavanje_Poena1.ogg", nullptr, &Zvuk::odbrojavanje1, false},
    {efekat::odbrojavanjePoena2, "Odbrojavanje_Poena2.ogg", nullptr, &Zvuk::odbrojavanje2, false},
    {efekat::partijaIzgubljena, "Sound/Partija_izgubljeno", &Zvuk::zvukPartijaIzgubljena, nullptr, true},
    {efekat::partijaPobjeda, "Sound/Partija_pobjeda", &Zvuk::zvukPartijaPobjeda, nullptr, false},
    {efekat::partijaNerjeseno, "Sound/Partija_nerjeseno", &Zvuk::zvukPartijaNerjeseno, nullptr, false},
    {efekat::bomba, "Sound/Bomba", &Zvuk::zvukBomba, nullptr, true},
    {efekat::zemljotres, "Sound/Zemljotres", &Zvuk::zvukZemljotres, nullptr, true},
    {efekat::pomoc, "Sound/Pomoc", &Zvuk::zvukPomoc, nullptr, true},
    {efekat::led, "Sound/Led", &Zvuk::zvukLed, nullptr, true},
    {efekat::kupi, "Sound/Kupi", &Zvuk::zvukKupi, nullptr, false},
    {efekat::igraPobjeda, "Sound/Igra_pobjeda", &Zvuk::zvukIgraPobjeda, nullptr, false},
    {efekat::igraIzgubljena, "Sound/Igra_izgubljena", &Zvuk::zvukIgraIzgubljena, nullptr, false},
    {efekat::osvojenNivo, "Sound/Osvojen_nivo", &Zvuk::zvukOsvojenNivo, nullptr, false},
}};

constexpr const char* kMuzika = "Sound/Muzika";
constexpr float kJacinaMuzike = 0.5f;
// The two point-count sounds play quietly at priority 1; the count repeats up to 80 times after the
// first play and is stopped as soon as the count is done.
constexpr float kJacinaOdbrojavanja = 0.2f;
constexpr int kPrioritetOdbrojavanja = 1;
constexpr int kPonavljanjaOdbrojavanja = 80;

// The table entry of a, or null for sve and values outside the enumeration.
const Efekt* nadji(efekat a)
{
    const int i = static_cast<int>(a);
    if (i < 1 || i >= static_cast<int>(kEfekti.size())) return nullptr;
    assert(kEfekti[i].id == a && "effect table out of order");
    return &kEfekti[i];
}

}  // namespace

void Zvuk::awake()
{
    if (created) {
        element().destroy();
        return;
    }
    instance = this;
    element().keepAcrossScreens();
    created = true;
    Pripremi();
}

void Zvuk::onDestroy()
{
    // The survivor goes only with its engine (the end of the process, or a test's engine): a later
    // engine's first Zvuk may then take over. The audio sources stay loaded either way.
    if (instance == this) {
        instance = nullptr;
        created = false;
    }
}

void Zvuk::Pripremi()
{
    if (pripremljen) return;
    pripremljen = true;
    auto& audio = platform::Audio::shared();
    audio.loadMusic(kMuzika);
    audio.setMusicLoop(platform::Loop::Repeat);
    audio.setMusicVolume(kJacinaMuzike);
    for (const Efekt& e : kEfekti) {
        if (e.izvor) *e.izvor = audio.createSource(e.resurs);
        if (e.pool) *e.pool = audio.poolLoad(e.resurs);
    }
}

void Zvuk::Play(efekat a)
{
    if (stanje().uredjaj.zvukEfekti != 1) return;
    const Efekt* e = nadji(a);
    if (!e) return;
    Pripremi();
    auto& audio = platform::Audio::shared();
    switch (a) {
        case efekat::tipka:
            audio.poolPlay(tipka);
            return;
        case efekat::odbrojavanjePoena:
            audio.poolPlay(odbrojavanje1, kJacinaOdbrojavanja, kJacinaOdbrojavanja, kPrioritetOdbrojavanja,
                kPonavljanjaOdbrojavanja, 1.0f);
            return;
        case efekat::odbrojavanjePoena2:
            audio.poolPlay(odbrojavanje2, kJacinaOdbrojavanja, kJacinaOdbrojavanja, kPrioritetOdbrojavanja, 0,
                1.0f);
            return;
        case efekat::zemljotres:
            // The rumble lasts as long as the earthquake: it repeats until stopped.
            audio.setSourceLoop(zvukZemljotres, platform::Loop::Repeat);
            audio.playSource(zvukZemljotres);
            return;
        default:
            audio.playSource(*e->izvor);
            return;
    }
}

void Zvuk::Stop(efekat a)
{
    Pripremi();
    auto& audio = platform::Audio::shared();
    switch (a) {
        case efekat::sve:
            for (const Efekt& e : kEfekti) {
                if (e.stajeSaSve) audio.stopSource(*e.izvor);
            }
            return;
        case efekat::odbrojavanjePoena:
            audio.poolStop(odbrojavanje1);
            return;
        case efekat::zemljotres:
            audio.stopSource(zvukZemljotres);
            return;
        default:
            return;
    }
}

void Zvuk::MuzikaPlay()
{
    Pripremi();
    auto& audio = platform::Audio::shared();
    if (stanje().uredjaj.zvukMuzika == 1) {
        if (!muzikaPocela) {
            audio.playMusic();
            muzikaPocela = true;
        }
    } else {
        audio.stopMusic();
        muzikaPocela = false;
    }
}

void Zvuk::UcitajPrekidace(const platform::Preferences& prefs)
{
    // The effects switch is only trusted when the music switch was stored with it.
    if (prefs.hasKey(KljuceviPrefs::zvukMuzika)) {
        stanje().uredjaj.zvukMuzika = prefs.getInt(KljuceviPrefs::zvukMuzika, 1);
        stanje().uredjaj.zvukEfekti = prefs.getInt(KljuceviPrefs::zvukEfekti, 1);
    } else {
        stanje().uredjaj.zvukMuzika = 1;
        stanje().uredjaj.zvukEfekti = 1;
    }
}
