// Preferences and prompts of the main menu: defaults on a fresh data folder, the sound switches, the
// rating prompt and its answers, the statistics panel, pause before start-up and while logged out.
#include "MeniFixture.h"

#include "core/KljuceviPrefs.h"
#include "core/Konst.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/LinkOpener.h"
#include "platform/Toggle.h"
#include "platform/ValueEncryptor.h"
#include "shell/MuzikaPrefs.h"
#include "shell/OcjenaPrefs.h"
#include "shell/Statistika.h"

namespace meni {
namespace {

namespace K = KljuceviPrefs;

// Fixture for the preference and prompt tests. The link opener is put in Record mode after the
// base set-up, so a tap that leads to a link adds an entry to opened(), which the rating test
// counts.
class Postavke : public MeniEkran {
protected:
    void SetUp() override
    {
        MeniEkran::SetUp();
        platform::LinkOpener::shared().setMode(platform::LinkOpener::Mode::Record);
    }
    // Writes a stored language and the watched mark of the first tutorial, so neither the picker
    // nor the tutorial covers the buttons. It must run before the menu loads, because start-up
    // reads both keys in its first frame. One call lasts a whole test, since NovoPokretanje keeps
    // the data folder.
    void Jezik()
    {
        prefs().setString(K::jezik, "EN");
        prefs().setInt(K::odgledanPrvi, 1);
        prefs().save();
    }
};

TEST_F(Postavke, AFreshDataFolderGetsTheDefaults)
{
    Ucitaj();
    EXPECT_EQ(prefs().getInt(K::zvukMuzika, -1), 1);
    EXPECT_EQ(prefs().getInt(K::zvukEfekti, -1), 1);
    EXPECT_EQ(prefs().getString(K::vrijemeOglas, "x"), "0");
    EXPECT_EQ(prefs().getInt(K::odgledanPrvi, -1), 0);
    EXPECT_EQ(prefs().getInt(K::odgledanDrugi, -1), 0);
    EXPECT_EQ(prefs().getInt(K::ocjena_ocjenio, -1), 0);
    EXPECT_EQ(prefs().getInt(K::ocjena_brojIgara, -1), 0);
    EXPECT_FALSE(prefs().hasKey(K::automatskoLogovanje));
    EXPECT_FALSE(prefs().hasKey(K::jezik));
    EXPECT_FALSE(stanje().profil.automatskoLogovanje);
    EXPECT_TRUE(d.element("zvukMuzikaBtn").get<platform::Toggle>()->isOn());
    EXPECT_TRUE(d.element("zvukEfektiBtn").get<platform::Toggle>()->isOn());

    const std::pair<const char*, std::int64_t> vremena[] = {{"637500000000000000", 637500000000000000}, {"-5", -5}, {"abc", 0},
        {"12x", 0}, {"", 0}, {"99999999999999999999", 0}};
    for (const auto& [tekst, broj] : vremena)
        EXPECT_EQ(MuzikaPrefs::Broj64(tekst), broj) << tekst;
}

TEST_F(Postavke, MusicOffIsStoredStopsAtOnceAndStaysOff)
{
    Jezik();
    Ucitaj();
    EXPECT_TRUE(platform::Audio::shared().musicPlaying());
    d.tap("zvukMuzikaBtn");
    EXPECT_EQ(prefs().getInt(K::zvukMuzika, -1), 0);
    EXPECT_EQ(stanje().uredjaj.zvukMuzika, 0);
    EXPECT_FALSE(platform::Audio::shared().musicPlaying());
    d.tap("zvukEfektiBtn");
    EXPECT_EQ(prefs().getInt(K::zvukEfekti, -1), 0);
    NovoPokretanje();
    EXPECT_FALSE(d.element("zvukMuzikaBtn").get<platform::Toggle>()->isOn());
    EXPECT_FALSE(d.element("zvukEfektiBtn").get<platform::Toggle>()->isOn());
    EXPECT_FALSE(platform::Audio::shared().musicPlaying());
}

TEST_F(Postavke, The31stFinishedGameBringsTheRatingPromptAndEachAnswerActs)
{
    Jezik();
    struct Odgovor {
        const char* dugme;
        int ocjenio;
        bool link;
    };
    // Each answer starts from zeroed counters. "kasnije" leaves the rated mark at 0, so counting
    // starts over, while the other two set it to 1; only "sada" opens a link.
    for (const Odgovor& o : {Odgovor{"kasnije", 0, false}, Odgovor{"neprikazuj", 1, false}, Odgovor{"sada", 1, true}}) {
        prefs().setInt(K::ocjena_ocjenio, 0);
        prefs().setInt(K::ocjena_brojIgara, 0);
        prefs().save();
        NovoPokretanje();
        for (int i = 0; i < 30; ++i)
            OcjenaPrefs::Dodaj();
        // The menu decides on the prompt when it loads, so the count is tested by loading after 30
        // games and again after 31: the prompt needs more than 30.
        Ucitaj();
        EXPECT_FALSE(aktivan("ocijeniIgru")) << "30 games are not enough";
        OcjenaPrefs::Dodaj();
        EXPECT_EQ(prefs().getInt(K::ocjena_brojIgara), 31);
        NovoPokretanje();
        ASSERT_TRUE(aktivan("ocijeniIgru")) << o.dugme;
        // The list of opened links is shared and outlives a pass of the loop, so the tap is judged
        // by growth from this size, not by a total.
        const std::size_t linkovi = platform::LinkOpener::shared().opened().size();
        d.tap(std::string("ocijeniIgru/") + o.dugme);
        EXPECT_FALSE(aktivan("ocijeniIgru"));
        EXPECT_EQ(prefs().getInt(K::ocjena_brojIgara, -1), 0) << o.dugme;
        EXPECT_EQ(prefs().getInt(K::ocjena_ocjenio, -1), o.ocjenio) << o.dugme;
        EXPECT_EQ(platform::LinkOpener::shared().opened().size(), linkovi + (o.link ? 1 : 0)) << o.dugme;
        if (o.link)
            EXPECT_EQ(platform::LinkOpener::shared().opened().back(), platform::LinkOpener::shared().desktopAddress(Konst::updateIgreLink()));
    }
    // Rated: games no longer count.
    OcjenaPrefs::Dodaj();
    // The last pass answered "sada" and left the rated mark at 1, so this game must leave the
    // count at 0.
    EXPECT_EQ(prefs().getInt(K::ocjena_brojIgara, -1), 0);
}

TEST_F(Postavke, StatisticsFillTheBarWithoutDividingAtTheTop)
{
    EXPECT_FLOAT_EQ(Statistika::PopunjenostXP(true, 0, 0), 1.0f) << "a guest";
    EXPECT_FLOAT_EQ(Statistika::PopunjenostXP(false, 500, 0), 1.0f) << "level 20: no threshold";
    EXPECT_FLOAT_EQ(Statistika::PopunjenostXP(false, 3500, 7600), 0.46f) << "whole percent";
    EXPECT_FLOAT_EQ(Statistika::PopunjenostXP(false, 0, 1000), 0.0f);
    EXPECT_FLOAT_EQ(Statistika::PopunjenostXP(false, 9999, 1000), 1.0f);

    Jezik();
    Ucitaj();
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    stanje().profil.ulogovanKaoGost = stanje().profil.ulogovan = true;
    stanje().profil.igracLevel = 1;
    stanje().profil.igracXP = stanje().profil.igracXPSledeciNivo = 0;
    stanje().profil.coins = e.EncryptInt(100);
    stanje().profil.stanjeBomba = stanje().profil.stanjeLed = stanje().profil.stanjeZemljotres = stanje().profil.stanjePomoc = e.EncryptInt(2);
    stanje().profil.igracIme = "<b>Gost</b>";
    d.element("statistikaMeni").setActive(true);
    EXPECT_EQ(d.labelText("stat_xp"), "0 / 0");
    EXPECT_FLOAT_EQ(d.element("stat_skalaXP").scale().x, 1.0f);
    EXPECT_EQ(d.labelText("stat_coins"), "100");
    EXPECT_EQ(d.labelText("stat_bombeTxt"), "2");
    EXPECT_EQ(d.labelText("stat_ime"), "<b>Gost</b>") << "a name shows as typed, not as markup";
    d.tap("stat_slika");
    EXPECT_TRUE(aktivan("statistikaMeni")) << "a guest has no avatar to choose";

    stanje().profil.ulogovanKaoGost = false;
    d.tap("stat_slika");
    EXPECT_FALSE(aktivan("statistikaMeni"));
    EXPECT_TRUE(aktivan("objAvatar"));
    EXPECT_FALSE(aktivan("objOsnovni"));
    EXPECT_FALSE(aktivan("objKreiraj"));
}

TEST_F(Postavke, PauseOpensNoConnectionLoggedOutOrBeforeStartUp)
{
    Jezik();
    // Logged in as far as the shared state goes, but the menu has not started yet.
    stanje().profil.ulogovan = true;
    ASSERT_TRUE(d.load(ImenaEkrana::GlavniMeni).ok());
    d.pause();
    d.resume();
    EXPECT_EQ(stanje().veza.server, nullptr) << "before start-up finished";
    stanje().profil.ulogovan = false;
    d.step();
    d.pause();
    d.resume();
    EXPECT_EQ(stanje().veza.server, nullptr) << "logged out";
    EXPECT_FALSE(stanje().veza.serverPovezan);
}

}  // namespace
}  // namespace meni
