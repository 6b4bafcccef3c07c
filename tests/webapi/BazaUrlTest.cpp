// The URL of every backend script, from the protocol's own examples; digests computed independently
// (the session signatures with Python's hmac).
#include "webapi/BazaUrl.h"

#include "core/Util.h"
#include "platform/HmacSha256.h"

#include <gtest/gtest.h>

namespace {

const BazaUrl adrese("http://b/", "K");
const std::string slonH = "3bef49aeebbb0054985f5a6a4d5f492f";  // MD5("Slon" + "K")

TEST(BazaUrl, ScoresSignOverTheIdAndTheValueOfP)
{
    EXPECT_EQ(adrese.addPoeni("Slon", TabelaPoena::Single, 340, 12, "NJ"),
        "http://b/addPoeni.php?ID=Slon&T=s&P=0340&Pb=012&H=e89b2122789f11b61f4c960ee672af8a&Jz=nj");
    EXPECT_EQ(adrese.addPoeni("Slon", TabelaPoena::Mec, 0, 0, "EN"),
        "http://b/addPoeni.php?ID=Slon&T=m&P=00&Pb=00&H=4fd1f2ec2ced3329af4717ffd8c74f5c&Jz=en");
}

TEST(BazaUrl, AvatarNumbersFollowAZero)
{
    const std::pair<int, const char*> cases[] = {{0, "s=00"}, {7, "s=07"}, {12, "s=012"}, {25, "s=025"}};
    for (const auto& [avatar, value] : cases) {
        EXPECT_EQ(adrese.ubaciSliku("Slon", avatar), std::string("http://b/ubaciSliku.php?ID=Slon&") + value + "&h=" + slonH);
    }
}

TEST(BazaUrl, DeclineIsSignedOverTheRequesterAlone)
{
    EXPECT_EQ(adrese.izbrisiZahtjev("Slon", "Sova"),
        "http://b/izbrisiZahtjev.php?ID=Slon&p=Sova&h=bbfa08b59b751891b2cb37802a69de2f");
    EXPECT_EQ(adrese.izbrisiZahtjev("Lisica", "Sova"),
        "http://b/izbrisiZahtjev.php?ID=Lisica&p=Sova&h=bbfa08b59b751891b2cb37802a69de2f");
}

TEST(BazaUrl, NamesArePercentEncodedButSignedAsTheyAre)
{
    // S = MD5("abc" + "K"); H = MD5("Čavka m" + S + "K").
    EXPECT_EQ(adrese.getDataNovi("Čavka m", "abc"),
        "http://b/getDataNovi.php?ID=%C4%8Cavka%20m&Sif=cb6bcc31b6ac3cf2c039636c28bcc9e6"
        "&H=382f3e0f972da6016b541be67d79d259");
    EXPECT_EQ(BazaUrl::Kodiraj("a-b.c_d~e f+g&h=i#j|k%"), "a-b.c_d~e%20f%2Bg%26h%3Di%23j%7Ck%25");
}

TEST(BazaUrl, CountersSignTheLevelBeforeTheCoins)
{
    const Brojaci brojaci{12, 3, 4, 5, 6, 4, 350};  // signed text "Slon" "4" "12" "K"
    EXPECT_EQ(adrese.addDataNovi("Slon", brojaci),
        "http://b/addDataNovi.php?ID=Slon&c=12&b=3&l=4&z=5&p=6&xl=4&xp=350&h=0558996d2c4a39e8a2cddf672e8924e8");
}

TEST(BazaUrl, EveryOtherScriptKeepsItsKeyOrder)
{
    const auto md5 = [](const std::string& text) { return Util::Md5Sum(text + "K"); };
    const std::string s = md5("abc");
    const std::pair<std::string, std::string> cases[] = {
        {adrese.provjeraDeviceID("uredjaj 1"), "http://b/provjeraDeviceID.php?dID=uredjaj%201&h=" + md5("uredjaj 1")},
        {adrese.addNewUser("Slon", "abc", "d1"),
            "http://b/addNewUser.php?ID=Slon&Sif=" + s + "&dID=d1&H=" + md5("Slon" + s)},
        // The solved challenge after the script's own keys, outside the signature.
        {adrese.addNewUser("Slon", "abc", "d1", "99|ab|12|cd", "1f"),
            "http://b/addNewUser.php?ID=Slon&Sif=" + s + "&dID=d1&H=" + md5("Slon" + s) + "&pw=99%7Cab%7C12%7Ccd&pn=1f"},
        {adrese.getIzazov(), "http://b/getIzazov.php"},
        // The device between Sif and the signature, which stays the login's.
        {adrese.getDataNovi("Slon", "abc", "uredjaj 1"),
            "http://b/getDataNovi.php?ID=Slon&Sif=" + s + "&dID=uredjaj%201&H=" + md5("Slon" + s)},
        {adrese.getPoeni("Slon", 1, 1, "HR"), "http://b/getPoeni.php?ID=Slon&T=s&P=d&Jz=hr"},
        {adrese.getPoeni("Slon", 1, 2, "HR"), "http://b/getPoeni.php?ID=Slon&T=s&P=s&Jz=hr"},
        {adrese.getPoeni("Slon", 2, 3, "HR"), "http://b/getPoeni.php?ID=Slon&T=m&P=m&Jz=hr"},
        {adrese.getPoeni("gst_Sova", 2, 4, "EN"), "http://b/getPoeni.php?ID=gst_Sova&T=m&P=u&Jz=en"},
        {adrese.getPoeni("Slon", 1, 5, "HR"), "http://b/getPoeni.php?ID=Slon&T=s&P=&Jz=hr"},
        {adrese.getPoeni("Slon", 3, 0, "SR"), "http://b/getPoeni.php?ID=Slon&T=&P=&Jz=sr"},
        {adrese.skiniZahtjev("Slon"), "http://b/skiniZahtjev.php?ID=Slon&h=" + slonH},
        {adrese.listaPrijatelja("Slon"), "http://b/listaPrijatelja.php?ID=Slon&h=" + slonH},
        {adrese.dodajPrijatelja("Slon", "Sova"), "http://b/dodajPrijatelja.php?ID=Slon&p=Sova&h=" + md5("SlonSova")},
        {adrese.ubaciUPrijatelje("Slon", "Sova"), "http://b/ubaciUPrijatelje.php?ID=Slon&p=Sova&h=" + md5("SlonSova")},
        {adrese.brisiPrijatelja("Slon", "Ša"), "http://b/brisiPrijatelja.php?ID=Slon&p=%C5%A0a&h=" + md5("SlonŠa")},
        // A word in stored form (the digraph NJ as "2"), the language in lower case, the reason's code.
        {adrese.prijaviRijec("Slon", "2OŽ", "HR", RazlogPrijave::NijeRijec),
            "http://b/prijaviRijec.php?ID=Slon&w=2O%C5%BD&Jz=hr&r=nijeRijec&h=" + md5("Slon2OŽnijeRijec")},
        {adrese.prijaviRijec("Slon", "HOUSE", "EN", RazlogPrijave::Uvredljiva),
            "http://b/prijaviRijec.php?ID=Slon&w=HOUSE&Jz=en&r=uvredljiva&h=" + md5("SlonHOUSEuvredljiva")},
        // The match ticket signed as it stands, encoded like any value.
        {adrese.prijaviVaranje("Slon", "r1|Slon|Sova|17|ab", "poeni,bonus"),
            "http://b/prijaviVaranje.php?ID=Slon&mt=r1%7CSlon%7CSova%7C17%7Cab&r=poeni%2Cbonus&h=" +
                md5("Slonr1|Slon|Sova|17|ab")},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(BazaUrl, ASessionIsAskedWithTheKeysOfANewAccount)
{
    const auto md5 = [](const std::string& text) { return Util::Md5Sum(text + "K"); };
    const std::string s = md5("abc");
    EXPECT_EQ(adrese.getSesija("Čavka m", "abc", "d 1"),
        "http://b/getSesija.php?ID=%C4%8Cavka%20m&Sif=" + s + "&dID=d%201&H=" + md5("Čavka m" + s));
}

// A session whose numbers count up from 1.
struct Brojac {
    std::int64_t n = 0;
    std::optional<SesijaZahtjeva> sesija()
    {
        return SesijaZahtjeva{token, [this] { return ++n; }};
    }
    const std::string token = "abababababababababababababababababababababababababababababababab";
};

TEST(BazaUrl, PrivateRequestsEndWithTheSessionsTailSignedOverTheQueryAsSent)
{
    Brojac brojac;
    const BazaUrl sa("http://b/", "K", brojac.sesija());
    const std::string t = "&t=" + brojac.token;
    EXPECT_EQ(sa.getKartu("Slon"), "http://b/getKartu.php?ID=Slon" + t + "&n=1&hs=65eef786c3b5cb195f60974f20574718be27c87636dddf3781616d34942d484b");
    EXPECT_EQ(sa.ubaciSliku("Slon", 7), "http://b/ubaciSliku.php?ID=Slon&s=07&h=" + slonH + t + "&n=2&hs=f385ff0e27951d784cdb0fa0614d37fc4e31e60c8bf42c5744574b26951dce63");
    // The match ticket is percent-encoded like any value and signed as sent.
    EXPECT_EQ(sa.addPoeni("Slon", TabelaPoena::Mec, 340, 1, "EN", "r1|Slon|Sova|1700000000|ab12"),
        "http://b/addPoeni.php?ID=Slon&T=m&P=0340&Pb=01&H=e89b2122789f11b61f4c960ee672af8a&Jz=en"
        "&mt=r1%7CSlon%7CSova%7C1700000000%7Cab12" +
            t + "&n=3&hs=1c4cfd757de9df1a4fedd965df1d9b960e441d879dcda39853624cbe91de2c44");
}

TEST(BazaUrl, EveryPrivateScriptAndOnlyThoseCarryTheTailAfterItsOwnKeys)
{
    Brojac brojac;
    const BazaUrl sa("http://b/", "K", brojac.sesija());
    const Brojaci brojaci{12, 3, 4, 5, 6, 4, 350};
    // Each private builder: what it gives without a session, then followed by the tail with the next number.
    const std::pair<std::string, std::string> privatni[] = {
        {sa.addDataNovi("Slon", brojaci), adrese.addDataNovi("Slon", brojaci)},
        {sa.addPoeni("Slon", TabelaPoena::Single, 5, 2, "HR"), adrese.addPoeni("Slon", TabelaPoena::Single, 5, 2, "HR")},
        {sa.skiniZahtjev("Slon"), adrese.skiniZahtjev("Slon")},
        {sa.listaPrijatelja("Slon"), adrese.listaPrijatelja("Slon")},
        {sa.dodajPrijatelja("Slon", "Sova"), adrese.dodajPrijatelja("Slon", "Sova")},
        {sa.ubaciUPrijatelje("Slon", "Sova"), adrese.ubaciUPrijatelje("Slon", "Sova")},
        {sa.izbrisiZahtjev("Slon", "Sova"), adrese.izbrisiZahtjev("Slon", "Sova")},
        {sa.brisiPrijatelja("Slon", "Ša"), adrese.brisiPrijatelja("Slon", "Ša")},
        {sa.ubaciSliku("Slon", 3), adrese.ubaciSliku("Slon", 3)},
        {sa.getKartu("Slon"), adrese.getKartu("Slon")},
        {sa.prijaviRijec("Slon", "HOUSE", "EN", RazlogPrijave::Uvredljiva), adrese.prijaviRijec("Slon", "HOUSE", "EN", RazlogPrijave::Uvredljiva)},
        {sa.prijaviVaranje("Slon", "r|Slon|Sova|1|m", "broj"), adrese.prijaviVaranje("Slon", "r|Slon|Sova|1|m", "broj")},
    };
    int n = 0;
    for (const auto& [s, bez] : privatni) {
        const std::string rep = "&t=" + brojac.token + "&n=" + std::to_string(++n);
        ASSERT_TRUE(s.starts_with(bez + rep + "&hs=")) << s;
        const std::string potpisano = s.substr(std::string("http://b/").size(), bez.size() + rep.size() - std::string("http://b/").size());
        EXPECT_EQ(s.substr(bez.size() + rep.size() + 4), platform::HmacSha256::hex(brojac.token, potpisano)) << s;
    }
    // Public scripts never take a number.
    for (const std::string& javni : {sa.getDataNovi("Slon", "abc"), sa.provjeraDeviceID("d1"), sa.addNewUser("Slon", "abc", "d1"),
             sa.getPoeni("Slon", 1, 1, "EN"), sa.getSesija("Slon", "abc", "d1")})
        EXPECT_EQ(javni.find("&t="), std::string::npos) << javni;
    EXPECT_EQ(brojac.n, n);
}

}  // namespace
