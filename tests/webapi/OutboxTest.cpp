// The outbox against a fake HTTP client: what goes out and when, what each answer does to an entry, the
// order of one resource's writes, and the file that carries the entries across a restart.
#include "webapi/Outbox.h"

#include "platform/AtomicFile.h"
#include "platform/HmacSha256.h"
#include "servers/backend/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <charconv>

namespace {

using tessarion::backend::test::TempDir;

constexpr const char* adresa = "http://backend.test/";
const std::string tokenA(64, 'a');
const std::string tokenB(64, 'b');

platform::HttpResponse Tijelo(std::string tijelo, std::string odbijanje = "")
{
    platform::HttpResponse odgovor;
    odgovor.status = 200;
    odgovor.body = std::move(tijelo);
    odgovor.refusal = std::move(odbijanje);
    return odgovor;
}

platform::HttpResponse Greska(platform::HttpError greska, long status = 0)
{
    platform::HttpResponse odgovor;
    odgovor.error = greska;
    odgovor.status = status;
    return odgovor;
}

class OutboxTest : public ::testing::Test {
protected:
    struct Poslano {
        std::string url;
        std::function<void(const platform::HttpResponse&)> done;
        bool odgovoreno = false;
    };

    TempDir dir;
    const std::filesystem::path fajl = dir.file("outbox");
    std::vector<Poslano> poslano;
    std::string token = tokenA;
    std::string igrac = "Slon";
    bool sesijaPostoji = true;
    std::int64_t zadnjiBroj = 0;
    double slucajno = 1.0;  // every wait its whole length
    std::unique_ptr<Outbox> outbox = Otvori();

    std::unique_ptr<Outbox> Otvori()
    {
        Outbox::Veze veze{
            .get = [this](const std::string& url,
                       std::function<void(const platform::HttpResponse&)> done) { poslano.push_back({url, std::move(done)}); },
            .sesija = [this]() -> std::optional<Outbox::Sesija> {
                if (!sesijaPostoji) return std::nullopt;
                return Outbox::Sesija{igrac, token, [this] { return ++zadnjiBroj; }};
            },
            .adresa = [] { return std::string(adresa); },
            .slucajno = [this] { return slucajno; },
        };
        return std::make_unique<Outbox>(fajl, std::move(veze), Outbox::Cekanja{.prvo = 1, .najduze = 8});
    }

    static OutboxUpis Upis(std::string resurs, std::string zahtjev, Zamjena zamjena = Zamjena::Ne)
    {
        return OutboxUpis{"Slon", std::move(resurs), std::move(zahtjev), zamjena};
    }

    void Odgovori(std::size_t i, const platform::HttpResponse& odgovor)
    {
        ASSERT_LT(i, poslano.size());
        ASSERT_FALSE(poslano[i].odgovoreno) << "answered twice";
        poslano[i].odgovoreno = true;
        poslano[i].done(odgovor);
    }

    // What sending i carried of its own (script and keys, before the session's tail).
    std::string Zahtjev(std::size_t i) const
    {
        const std::string& url = poslano.at(i).url;
        return url.substr(std::string(adresa).size(), url.find("&t=") - std::string(adresa).size());
    }
    // The sequence number sending i carried.
    std::int64_t Broj(std::size_t i) const
    {
        const std::string& url = poslano.at(i).url;
        const std::size_t od = url.find("&n=") + 3;
        std::int64_t n = 0;
        std::from_chars(url.data() + od, url.data() + url.find("&hs="), n);
        return n;
    }
    std::vector<std::string> Zahtjevi() const
    {
        std::vector<std::string> z;
        for (const OutboxUnos& u : outbox->Unosi()) z.push_back(u.upis.zahtjev);
        return z;
    }
};

TEST_F(OutboxTest, AWriteGoesOutSignedUnderTheSessionAndEveryResendKeepsItsNumber)
{
    const auto prvi = outbox->enqueue(Upis("addPoeni", "addPoeni.php?ID=Slon&T=s&P=0340&Pb=012&H=x&Jz=en"));
    ASSERT_EQ(poslano.size(), 1u) << "sent at once";
    const std::string bezPotpisa = "addPoeni.php?ID=Slon&T=s&P=0340&Pb=012&H=x&Jz=en&t=" + tokenA + "&n=1";
    EXPECT_EQ(poslano[0].url, adresa + bezPotpisa + "&hs=" + platform::HmacSha256::hex(tokenA, bezPotpisa));
    EXPECT_FALSE(prvi->gotov());

    // The caller hears the first sending's outcome; the write stays and goes again, with the same number.
    Odgovori(0, Greska(platform::HttpError::Network));
    ASSERT_TRUE(prvi->gotov());
    EXPECT_TRUE(prvi->neuspjeh());
    EXPECT_EQ(prvi->odgovor(), "Greska");
    outbox->Korak(0);
    outbox->Korak(0.99);
    EXPECT_EQ(poslano.size(), 1u) << "waits a second first";
    outbox->Korak(1.0);
    ASSERT_EQ(poslano.size(), 2u);
    EXPECT_EQ(poslano[1].url, poslano[0].url) << "the same request, number and signature";

    // An earlier copy was applied meanwhile: the backend has that number, so the write is done.
    Odgovori(1, Tijelo("Greska", "used"));
    EXPECT_TRUE(outbox->Unosi().empty());
    outbox->Korak(100);
    EXPECT_EQ(poslano.size(), 2u);
}

TEST_F(OutboxTest, FailedSendingsWaitTwiceAsLongEachTimeUpToTheCapWithJitter)
{
    // The waits' rule on its own: half to whole of 1, 2, 4, 8 s, then 8 s (the cap).
    for (const auto& [n, r, cekanje] : std::vector<std::tuple<int, double, double>>{
             {1, 1.0, 1}, {2, 1.0, 2}, {3, 1.0, 4}, {4, 1.0, 8}, {5, 1.0, 8}, {30, 1.0, 8}, {1, 0.0, 0.5}, {3, 0.5, 3}, {9, 0.0, 4}})
        EXPECT_DOUBLE_EQ(Outbox::Cekanje({.prvo = 1, .najduze = 8}, n, r), cekanje) << n << " " << r;

    // And as it runs: a write that fails every time goes out at these moments (frames of 10 ms).
    outbox->enqueue(Upis("addDataNovi", "addDataNovi.php?ID=Slon&c=1", Zamjena::Da));
    std::vector<double> kada{0};
    for (int okvir = 0; okvir < 4000; ++okvir) {
        const double sada = okvir * 0.01;
        if (!poslano.back().odgovoreno) Odgovori(poslano.size() - 1, Greska(platform::HttpError::Status, 503));
        const std::size_t prije = poslano.size();
        outbox->Korak(sada);
        if (poslano.size() > prije) kada.push_back(sada);
    }
    const std::vector<double> razmaci{1, 2, 4, 8, 8, 8, 8};
    ASSERT_GE(kada.size(), razmaci.size() + 1);
    for (std::size_t i = 0; i < razmaci.size(); ++i) EXPECT_NEAR(kada[i + 1] - kada[i], razmaci[i], 0.021) << i;  // within two frames
    for (std::size_t i = 1; i < poslano.size(); ++i) EXPECT_EQ(Broj(i), 1) << "one number for every resend";
}

TEST_F(OutboxTest, EachAnswerEndsRetriesOrRenumbersTheWrite)
{
    enum class Dalje { Gotov,
        Ponovo,
        NoviBroj };
    const std::vector<std::tuple<const char*, platform::HttpResponse, Dalje>> cases{
        {"OK", Tijelo("OK"), Dalje::Gotov},
        {"an answer word of its own", Tijelo("ImaZah"), Dalje::Gotov},
        {"refused for its fields", Tijelo("Greska"), Dalje::Gotov},
        {"refused signature", Tijelo("Greska", "signature"), Dalje::Gotov},
        // Taken at its first sending: not by this write (the session's count ran behind the backend's).
        {"number taken by another request", Tijelo("Greska", "used"), Dalje::NoviBroj},
        {"a status the backend never fixes", Greska(platform::HttpError::Status, 404), Dalje::Gotov},
        {"no connection", Greska(platform::HttpError::Network), Dalje::Ponovo},
        {"time-out", Greska(platform::HttpError::TimedOut), Dalje::Ponovo},
        {"server error", Greska(platform::HttpError::Status, 502), Dalje::Ponovo},
        {"no session of the account's", Tijelo("Greska", "session"), Dalje::Ponovo},
        {"number below the window", Tijelo("Greska", "too-old"), Dalje::NoviBroj},
    };
    for (const auto& [sto, odgovor, dalje] : cases) {
        SCOPED_TRACE(sto);
        poslano.clear();
        outbox = Otvori();
        ASSERT_TRUE(outbox->Unosi().empty());
        outbox->enqueue(Upis("prijatelj|Sova", "dodajPrijatelja.php?ID=Slon&p=Sova&h=x"));
        ASSERT_EQ(poslano.size(), 1u);
        const std::int64_t broj = Broj(0);
        Odgovori(0, odgovor);
        if (dalje == Dalje::NoviBroj) {
            ASSERT_EQ(poslano.size(), 2u) << "at once";
            EXPECT_EQ(Broj(1), broj + 1);
            Odgovori(1, Tijelo("OK"));
        }
        outbox->Korak(0);
        outbox->Korak(1.0);
        EXPECT_EQ(poslano.size(), dalje == Dalje::Ponovo ? 2u : dalje == Dalje::NoviBroj ? 2u
                                                                                         : 1u);
        if (dalje == Dalje::Ponovo) EXPECT_EQ(Broj(1), broj) << "the same number";
        EXPECT_EQ(outbox->Unosi().empty(), dalje != Dalje::Ponovo);
        // What the file holds is what the outbox holds.
        EXPECT_EQ(Otvori()->Unosi().size(), outbox->Unosi().size());
        if (dalje == Dalje::Ponovo) Odgovori(1, Tijelo("OK"));
    }
}

TEST_F(OutboxTest, OneResourcesWritesGoOneAtATimeInOrderAndAWholeValueReplacesTheWaitingOnes)
{
    outbox->enqueue(Upis("addPoeni", "addPoeni.php?ID=Slon&P=01"));
    const auto drugi = outbox->enqueue(Upis("addPoeni", "addPoeni.php?ID=Slon&P=02"));
    outbox->enqueue(Upis("addDataNovi", "addDataNovi.php?ID=Slon&c=1", Zamjena::Da));
    const auto c2 = outbox->enqueue(Upis("addDataNovi", "addDataNovi.php?ID=Slon&c=2", Zamjena::Da));
    const auto c3 = outbox->enqueue(Upis("addDataNovi", "addDataNovi.php?ID=Slon&c=3", Zamjena::Da));
    // Another resource goes beside them; the second score and the later counters wait their turn.
    ASSERT_EQ(poslano.size(), 2u);
    EXPECT_EQ(Zahtjev(0), "addPoeni.php?ID=Slon&P=01");
    EXPECT_EQ(Zahtjev(1), "addDataNovi.php?ID=Slon&c=1");
    // The counters of c=2 were not sent yet, so the newer whole value took their place.
    EXPECT_EQ(Zahtjevi(), (std::vector<std::string>{"addPoeni.php?ID=Slon&P=01", "addPoeni.php?ID=Slon&P=02", "addDataNovi.php?ID=Slon&c=1", "addDataNovi.php?ID=Slon&c=3"}));

    Odgovori(0, Tijelo("OK"));
    ASSERT_EQ(poslano.size(), 3u) << "the next of the resource goes as the first is answered";
    EXPECT_EQ(Zahtjev(2), "addPoeni.php?ID=Slon&P=02");
    EXPECT_FALSE(drugi->gotov());
    Odgovori(2, Tijelo("OK"));
    EXPECT_EQ(drugi->odgovor(), "OK");

    // A failure of the resource's first write is heard by those waiting behind it; they keep their turn.
    Odgovori(1, Greska(platform::HttpError::Network));
    EXPECT_TRUE(c2->neuspjeh());
    EXPECT_TRUE(c3->neuspjeh());
    outbox->Korak(0);
    outbox->Korak(1);
    ASSERT_EQ(poslano.size(), 4u);
    EXPECT_EQ(Zahtjev(3), "addDataNovi.php?ID=Slon&c=1");
    Odgovori(3, Tijelo("OK"));
    ASSERT_EQ(poslano.size(), 5u);
    EXPECT_EQ(Zahtjev(4), "addDataNovi.php?ID=Slon&c=3");
    Odgovori(4, Tijelo("OK"));
    EXPECT_TRUE(outbox->Unosi().empty());
}

TEST_F(OutboxTest, TheFileCarriesTheWritesAndTheirNumbersAcrossARestartAndANewSessionNumbersThemAfresh)
{
    outbox->enqueue(Upis("addPoeni", "addPoeni.php?ID=Slon&P=01&mt=room%7CSlon%7CSova%7C1%7Cmac"));
    outbox->enqueue(Upis("addPoeni", "addPoeni.php?ID=Slon&P=02"));
    ASSERT_EQ(poslano.size(), 1u);
    // The game is killed before the answer; only the file remains.
    outbox.reset();
    struct stat info {};
    ASSERT_EQ(::stat(fajl.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by its owner only";

    poslano.clear();
    outbox = Otvori();
    ASSERT_EQ(outbox->Unosi().size(), 2u);
    EXPECT_EQ(outbox->Unosi()[0].broj, 1);
    EXPECT_EQ(outbox->Unosi()[0].upis.zahtjev, "addPoeni.php?ID=Slon&P=01&mt=room%7CSlon%7CSova%7C1%7Cmac") << "with its match ticket";
    EXPECT_EQ(outbox->Unosi()[1].broj, 0) << "never sent";
    const std::string otisak = outbox->Unosi()[0].sesija;
    EXPECT_EQ(otisak, Outbox::Otisak(tokenA));
    const std::string tekst = platform::AtomicFile::read(fajl).value_or("");
    EXPECT_EQ(tekst.find(tokenA), std::string::npos) << "the token itself is not kept";

    // Loaded, the writes wait for their account's session; another account's does not send them.
    sesijaPostoji = false;
    outbox->Korak(0);
    igrac = "Sova";
    sesijaPostoji = true;
    outbox->Korak(1);
    EXPECT_TRUE(poslano.empty());
    // The same session resends the first with its number; it went out before the kill, so the backend
    // finds the number taken, which means applied: done.
    igrac = "Slon";
    outbox->Korak(2);
    ASSERT_EQ(poslano.size(), 1u);
    EXPECT_EQ(Broj(0), 1);
    Odgovori(0, Tijelo("Greska", "used"));
    ASSERT_EQ(outbox->Unosi().size(), 1u);
    ASSERT_EQ(poslano.size(), 2u);
    EXPECT_EQ(Zahtjev(1), "addPoeni.php?ID=Slon&P=02");
    EXPECT_EQ(Broj(1), 2);
    // A new session (a login after the restart) signs the next afresh: the old number means nothing to it.
    Odgovori(1, Greska(platform::HttpError::Network));
    token = tokenB;
    outbox->Korak(3);
    outbox->Korak(4);
    ASSERT_EQ(poslano.size(), 3u);
    EXPECT_EQ(Broj(2), 3);
    EXPECT_NE(poslano[2].url.find("&t=" + tokenB), std::string::npos);
    EXPECT_EQ(outbox->Unosi()[0].sesija, Outbox::Otisak(tokenB));
    Odgovori(2, Tijelo("OK"));
    EXPECT_TRUE(outbox->Unosi().empty());
}

TEST_F(OutboxTest, AWriteWithoutASessionIsKeptAndItsCallerHearsAFailureAtOnce)
{
    sesijaPostoji = false;
    const auto zahtjev = outbox->enqueue(Upis("ubaciSliku", "ubaciSliku.php?ID=Slon&s=07&h=x", Zamjena::Da));
    EXPECT_TRUE(zahtjev->neuspjeh());
    EXPECT_TRUE(poslano.empty());
    ASSERT_EQ(outbox->Unosi().size(), 1u);
    EXPECT_EQ(Otvori()->Unosi().size(), 1u) << "in the file too";
    sesijaPostoji = true;
    outbox->Korak(0.5);
    ASSERT_EQ(poslano.size(), 1u);
    EXPECT_EQ(Zahtjev(0), "ubaciSliku.php?ID=Slon&s=07&h=x");
}

TEST(OutboxFajl, DamagedLinesAreSkippedAndTheRestIsRead)
{
    const std::string dobar = "3\tSlon\taddPoeni\t0\t7\tabcd\taddPoeni.php?ID=Slon\n";
    const std::vector<std::pair<std::string, int>> cases{
        {"tessarion-outbox 1\n" + dobar, 0},
        {"tessarion-outbox 1\n" + dobar + "4\tSlon\taddPoeni\t0\t8\tabcd\taddPoeni.php?ID=Sl", 1},  // cut off
        {"tessarion-outbox 1\nx\tSlon\taddPoeni\t0\t7\tabcd\tq\n" + dobar, 1},
        {"tessarion-outbox 1\n5\tSlon\taddPoeni\t2\t7\tabcd\tq\n" + dobar, 1},
        {"tessarion-outbox 1\n5\tSlon\taddPoeni\t0\t-1\tabcd\tq\n" + dobar, 1},
        {"tessarion-outbox 1\n5\tSlon\taddPoeni\t0\t7\tabcd\n" + dobar, 1},
        {"tessarion-outbox 1\n5\t\taddPoeni\t0\t7\tabcd\tq\t\n" + dobar, 1},
        {"tessarion-outbox 1\n5\tSlon\taddPoeni\t0\t7\tabcd\tq\r\n" + dobar, 1},
        {std::string("tessarion-outbox 1\n5\tSlon\taddPoeni\t0\t7\tab\0cd\tq\n", 47) + dobar, 1},
    };
    for (const auto& [tekst, preskocenih] : cases) {
        int preskoceno = 0;
        const std::vector<OutboxUnos> unosi = OutboxFajl::Citaj(tekst, preskoceno);
        EXPECT_EQ(preskoceno, preskocenih) << tekst;
        ASSERT_EQ(unosi.size(), 1u) << tekst;
        EXPECT_EQ(unosi[0].id, 3u);
        EXPECT_EQ(unosi[0].broj, 7);
        EXPECT_EQ(unosi[0].upis.zahtjev, "addPoeni.php?ID=Slon");
    }
    // Another version, or no text that is a file of ours: nothing.
    for (const std::string tekst : {"tessarion-outbox 2\n" + dobar, std::string("\x01\x02garbage"), dobar}) {
        int preskoceno = 0;
        EXPECT_TRUE(OutboxFajl::Citaj(tekst, preskoceno).empty());
        EXPECT_EQ(preskoceno, 1);
    }
    // A write whose fields would break a line is not kept.
    EXPECT_FALSE(OutboxFajl::MozeSeZapisati(OutboxUpis{"Sl\ton", "r", "q"}));
    EXPECT_FALSE(OutboxFajl::MozeSeZapisati(OutboxUpis{"Slon", "r", "q\n"}));
    EXPECT_TRUE(OutboxFajl::MozeSeZapisati(OutboxUpis{"Slon", "prijatelj|Sova", "q"}));
}

}  // namespace
