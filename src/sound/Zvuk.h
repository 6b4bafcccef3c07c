// The game's sound: background music and the sound effects, requested by efekat value.
// All state is static, so every Zvuk object plays through the same sources; one component survives
// every screen change and further copies remove themselves.
#pragma once

#include "core/efekat.h"
#include "platform/Audio.h"
#include "platform/Component.h"

namespace platform {
class Preferences;
}

// Put a Zvuk component on an object named "Zvuk" of the first screen. Callers need no object of their
// own: Zvuk::Play(efekat::tipka) works from anywhere.
class Zvuk : public platform::Component {
public:
    using Izvor = platform::Audio::SourceId;
    using PoolId = platform::Audio::PoolSoundId;

    // Plays effect a when stanje().uredjaj.zvukEfekti is 1. sve and values outside the enumeration do nothing.
    static void Play(efekat a);
    // Stops effect a: sve stops the word-found, all-found, round-lost, bomb, hint, ice and earthquake
    // sources; odbrojavanjePoena stops the point count at once; zemljotres stops the earthquake. Any other
    // value does nothing.
    static void Stop(efekat a);
    // Starts the music when stanje().uredjaj.zvukMuzika is 1 (a running music is not restarted), else stops it.
    static void MuzikaPlay();

    // Sets stanje().uredjaj.zvukMuzika and stanje().uredjaj.zvukEfekti from the stored preferences, both on when the
    // switches were never stored. Reads only; storing them is the preferences screen's job.
    static void UcitajPrekidace(const platform::Preferences& prefs);

    // Creates the music and the effect sources and loads the pool sounds into the shared Audio, once per
    // process; Play, Stop and MuzikaPlay call it themselves, so a bare Zvuk works before any set-up.
    // platform::Audio::install must come before the first of these calls: the ids belong to that Audio.
    static void Pripremi();

    // The first component to wake survives every screen change and sets up the sound; a later one
    // destroys its object.
    void awake() override;
    void onDestroy() override;

    // The surviving component, null before the first one woke.
    static inline Zvuk* instance = nullptr;
    // A component has already set itself up.
    static inline bool created = false;

    // One source per effect that plays through an audio source (-1, no source, before Pripremi).
    static inline Izvor zvukPogodjenaRijec = -1, zvukPogodjenaRijecSuparnik = -1, zvukSvePogodjeno1Igrac = -1,
                        zvukPartijaIzgubljena = -1, zvukPartijaPobjeda = -1, zvukPartijaNerjeseno = -1,
                        zvukBomba = -1, zvukZemljotres = -1, zvukPomoc = -1, zvukLed = -1, zvukKupi = -1,
                        zvukIgraPobjeda = -1, zvukIgraIzgubljena = -1, zvukOsvojenNivo = -1;
    // Ids of the three low-latency pool sounds: key click, point count, end of count (0 when not loaded).
    static inline PoolId tipka = 0, odbrojavanje1 = 0, odbrojavanje2 = 0;
    // The music has been started and not stopped since.
    static inline bool muzikaPocela = false;

private:
    static inline bool pripremljen = false;
};
