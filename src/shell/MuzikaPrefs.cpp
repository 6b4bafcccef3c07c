// The preferences catalogue at work: defaults, loading and the writes of the shell.
#include "shell/MuzikaPrefs.h"

#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "platform/Preferences.h"
#include "platform/Toggle.h"
#include "base/ParseNumber.h"

namespace K = KljuceviPrefs;

// Moves settings between the preference store and Globals, which the rest of the menu reads.
// UcitajPrefs comes first: it fills Globals and writes defaults for absent keys, so the later
// Snimi methods only push single changes back. Each write ends in save().
platform::Preferences& MuzikaPrefs::Prefs() { return platform::Preferences::shared(); }

std::int64_t MuzikaPrefs::Broj64(std::string_view tekst)
{
    return base::parseNumber<std::int64_t>(tekst).value_or(0);
}

void MuzikaPrefs::UcitajPrefs()
{
    platform::Preferences& p = Prefs();
    if (p.hasKey(K::zvukMuzika)) {
        stanje().uredjaj.zvukMuzika = p.getInt(K::zvukMuzika, 1);
        stanje().uredjaj.zvukEfekti = p.getInt(K::zvukEfekti, 1);
    } else {
        stanje().uredjaj.zvukMuzika = stanje().uredjaj.zvukEfekti = 1;
        p.setInt(K::zvukMuzika, 1);
        p.setInt(K::zvukEfekti, 1);
        p.save();
    }
    if (p.hasKey(K::vrijemeOglas)) {
        stanje().uredjaj.vrijemeIzmedjuOglasa = Broj64(p.getString(K::vrijemeOglas, "0"));
    } else {
        p.setString(K::vrijemeOglas, "0");
        p.save();
    }
    if (p.hasKey(K::odgledanPrvi)) {
        stanje().uredjaj.odgledanPrviVideo = p.getInt(K::odgledanPrvi, 0) == 1;
        stanje().uredjaj.odgledanDrugiVideo = p.getInt(K::odgledanDrugi, 0) == 1;
    } else {
        p.setInt(K::odgledanPrvi, 0);
        p.setInt(K::odgledanDrugi, 0);
        p.save();
    }
}

void MuzikaPrefs::SnimiPrefs()
{
    platform::Preferences& p = Prefs();
    p.setInt(K::zvukMuzika, stanje().uredjaj.zvukMuzika == 1 ? 1 : 0);
    p.setInt(K::zvukEfekti, stanje().uredjaj.zvukEfekti == 1 ? 1 : 0);
    p.save();
}

void MuzikaPrefs::StanjeDugmica(platform::Toggle& muzikaBtn, platform::Toggle& efektiBtn)
{
    muzikaBtn.setOn(stanje().uredjaj.zvukMuzika == 1);
    efektiBtn.setOn(stanje().uredjaj.zvukEfekti == 1);
}

void MuzikaPrefs::SnimiTimePrefs()
{
    Prefs().setString(K::vrijemeOglas, std::to_string(stanje().uredjaj.vrijemeIzmedjuOglasa));
    Prefs().save();
}

void MuzikaPrefs::SnimiOdgledanVideo(int a)
{
    if (a == 1) {
        stanje().uredjaj.odgledanPrviVideo = true;
        Prefs().setInt(K::odgledanPrvi, 1);
    } else if (a == 2) {
        stanje().uredjaj.odgledanDrugiVideo = true;
        Prefs().setInt(K::odgledanDrugi, 1);
    } else {
        return;
    }
    Prefs().save();
}
