// The persistent outbox of the game's backend writes.
#include "webapi/Outbox.h"

#include "webapi/BazaOdgovori.h"
#include "webapi/BazaUrl.h"
#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/DataFolder.h"
#include "platform/HmacSha256.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace {

// The refusals of a private write's session (the backend's X-Tessarion-Refused).
constexpr std::string_view brojIskoristen = "used";
constexpr std::string_view brojPrestar = "too-old";
constexpr std::string_view bezSesije = "session";

bool IstiResurs(const OutboxUpis& a, const OutboxUpis& b) { return a.igrac == b.igrac && a.resurs == b.resurs; }

// The script's name alone, for log lines (the query holds signatures and tickets).
std::string_view Skripta(std::string_view zahtjev) { return zahtjev.substr(0, zahtjev.find('?')); }

// No answer of the backend's own: worth sending again.
bool Prolazno(const platform::HttpResponse& odgovor)
{
    switch (odgovor.error) {
        case platform::HttpError::None:
            return odgovor.body == BazaOdgovori::Greska && odgovor.refusal == bezSesije;
        case platform::HttpError::Status:
            return odgovor.status >= 500;
        case platform::HttpError::Network:
        case platform::HttpError::TimedOut:
        case platform::HttpError::Cancelled:
            return true;
    }
    return true;
}

}  // namespace

Outbox::Outbox(std::filesystem::path fajl, Veze veze, Cekanja cekanja)
    : fajl_(std::move(fajl)),
      veze_(std::move(veze)),
      cekanja_(cekanja)
{
    std::vector<OutboxUnos> unosi = OutboxFajl::Ucitaj(fajl_);
    std::ranges::sort(unosi, {}, &OutboxUnos::id);
    for (OutboxUnos& unos : unosi) {
        sljedeciId_ = std::max(sljedeciId_, unos.id + 1);
        const int slanja = unos.broj != 0;
        stavke_.push_back(Stavka{.unos = std::move(unos), .slanjaSaBrojem = slanja});
    }
}

Outbox::~Outbox() = default;

Outbox& Outbox::Zajednicki()
{
    static std::unique_ptr<Outbox> outbox;
    static std::filesystem::path folder;
    // One data folder a run; a test that moves to a folder of its own gets that folder's outbox. Compared,
    // not rebuilt, every frame.
    if (!outbox || platform::DataFolder::current() != folder) {
        folder = platform::DataFolder::current();
        const Cekanja cekanja = outbox ? outbox->cekanja_ : Cekanja{};
        outbox = std::make_unique<Outbox>(folder / "outbox", VezeIgre(platform::HttpClient::shared()), cekanja);
    }
    return *outbox;
}

Outbox::Veze Outbox::VezeIgre(platform::HttpClient& klijent)
{
    return Veze{
        .get =
            [&klijent](const std::string& url, std::function<void(const platform::HttpResponse&)> done) {
                klijent.get(url, [done = std::move(done)](platform::HttpResponse odgovor) { done(odgovor); });
            },
        .sesija = []() -> std::optional<Sesija> {
            std::optional<SesijaZahtjeva> sesija = ::Sesija::ZaZahtjeve();
            if (!sesija) return std::nullopt;
            return Sesija{stanje().profil.igracID, std::move(sesija->token), std::move(sesija->sljedeciBroj)};
        },
        .adresa = [] { return ZasticeneVrijednosti{}.DecryptString(stanje().veza.bazaAdresaNOVA); },
        .slucajno =
            [] {
                // Not the game's shared generator: a seeded demo player must draw the same whatever the network does.
                static std::minstd_rand generator{std::random_device{}()};
                return std::uniform_real_distribution<double>(0, 1)(generator);
            },
    };
}

double Outbox::Cekanje(const Cekanja& cekanja, int n, double r)
{
    const double puno = std::min(cekanja.najduze, cekanja.prvo * std::pow(2.0, std::max(0, n - 1)));
    return puno * (0.5 + 0.5 * std::clamp(r, 0.0, 1.0));
}

std::string Outbox::Otisak(std::string_view token) { return platform::HmacSha256::hex(token, "outbox").substr(0, 16); }

std::vector<OutboxUnos> Outbox::Unosi() const
{
    std::vector<OutboxUnos> unosi;
    for (const Stavka& stavka : stavke_) unosi.push_back(stavka.unos);
    return unosi;
}

std::unique_ptr<BazaZahtjev> Outbox::enqueue(OutboxUpis upis)
{
    if (!OutboxFajl::MozeSeZapisati(upis)) {
        platform::logLine(platform::LogKind::Warning, "a backend write with a tab or a line break in it was not kept");
        return BazaZahtjev::Neposlan("not kept");
    }
    auto odgovor = std::make_shared<std::optional<platform::HttpResponse>>();
    Stavka nova{OutboxUnos{sljedeciId_++, std::move(upis)}};
    nova.cekaju.push_back(odgovor);
    // A whole value makes the waiting ones of its resource needless; whoever waits for them hears this one.
    if (nova.unos.upis.zamjena == Zamjena::Da) {
        std::erase_if(stavke_, [&](Stavka& stara) {
            if (stara.uToku || !IstiResurs(stara.unos.upis, nova.unos.upis)) return false;
            nova.cekaju.insert(nova.cekaju.end(), stara.cekaju.begin(), stara.cekaju.end());
            return true;
        });
    }
    stavke_.push_back(std::move(nova));
    Stavka& stavka = stavke_.back();
    Stavka* prva = Prva(stavka.unos.upis);
    // Kept before this returns: by the sending, which keeps its number first, or here (one save either way).
    if (prva == &stavka) PosaljiAkoMoze(stavka, veze_.sesija());
    if (!stavka.uToku) Snimi();
    // Behind a sending under way it waits for that; otherwise it cannot go now, and its caller hears so.
    if (!stavka.uToku && !prva->uToku) Javi(stavka, BazaZahtjev::Neuspjeh("not sent now"));
    return std::make_unique<BazaZahtjev>(std::move(odgovor));
}

Outbox::Stavka* Outbox::Prva(const OutboxUpis& upis)
{
    for (Stavka& stavka : stavke_) {
        if (IstiResurs(stavka.unos.upis, upis)) return &stavka;
    }
    return nullptr;
}

void Outbox::Korak(double sada)
{
    std::optional<std::optional<Sesija>> sesija;  // asked once, when something is due
    // Only each resource's first entry may go; a few entries at most, so looking each up allocates nothing.
    for (Stavka& stavka : stavke_) {
        if (Prva(stavka.unos.upis) != &stavka) continue;
        if (stavka.zakazati) {
            stavka.sljedece = sada + Cekanje(cekanja_, stavka.neuspjesi, veze_.slucajno());
            stavka.zakazati = false;
        }
        if (stavka.uToku || stavka.sljedece > sada) continue;
        if (!sesija) sesija = veze_.sesija();
        PosaljiAkoMoze(stavka, *sesija);
        // Without its account's session it looks again in a second.
        if (!stavka.uToku) stavka.sljedece = sada + 1;
    }
}

void Outbox::PosaljiAkoMoze(Stavka& stavka, const std::optional<Sesija>& sesija)
{
    if (stavka.uToku || stavka.zakazati || !sesija || sesija->igrac != stavka.unos.upis.igrac) return;
    const std::string otisak = Otisak(sesija->token);
    if (stavka.unos.broj == 0 || stavka.unos.sesija != otisak) {
        stavka.unos.broj = sesija->sljedeciBroj();
        stavka.unos.sesija = otisak;
        stavka.slanjaSaBrojem = 0;
        // Kept before the request can reach the backend, so a resend after a crash carries the same number.
        Snimi();
    }
    stavka.uToku = true;
    ++stavka.slanjaSaBrojem;
    const std::uint64_t id = stavka.unos.id;
    const std::weak_ptr<bool> zivi = zivi_;
    veze_.get(BazaUrl::SaRepom(veze_.adresa(), stavka.unos.upis.zahtjev, sesija->token, stavka.unos.broj),
        [this, zivi, id](const platform::HttpResponse& odgovor) {
            if (zivi.lock()) Primi(id, odgovor);
        });
}

void Outbox::Primi(std::uint64_t id, const platform::HttpResponse& odgovor)
{
    const auto it = std::ranges::find_if(stavke_, [id](const Stavka& s) { return s.unos.id == id; });
    if (it == stavke_.end()) return;
    Stavka& stavka = *it;
    stavka.uToku = false;
    if (Prolazno(odgovor)) {
        ++stavka.neuspjesi;
        stavka.zakazati = true;
        // The writes behind it wait too: whoever waits for one of them hears the failure now.
        for (Stavka& iza : stavke_) {
            if (IstiResurs(iza.unos.upis, stavka.unos.upis)) Javi(iza, odgovor);
        }
        return;
    }
    const bool odbijen = odgovor.failed() || odgovor.body == BazaOdgovori::Greska;
    const bool tudjiBroj = odgovor.refusal == brojIskoristen && stavka.slanjaSaBrojem == 1;
    if (odbijen && (odgovor.refusal == brojPrestar || tudjiBroj)) {
        // The backend no longer knows this number, or another request took it: a fresh one, at once.
        if (tudjiBroj) platform::logLine(platform::LogKind::Warning, "a backend write found its sequence number taken; it is signed anew");
        stavka.unos.broj = 0;
        PosaljiAkoMoze(stavka, veze_.sesija());
        return;
    }
    if (odbijen && odgovor.refusal != brojIskoristen)
        platform::logLine(platform::LogKind::Warning, "the backend refused a " + std::string(Skripta(stavka.unos.upis.zahtjev)) + " write; it is dropped");
    Javi(stavka, odgovor);
    const OutboxUpis upis = stavka.unos.upis;
    stavke_.erase(it);
    Snimi();
    if (Stavka* sljedeca = Prva(upis)) PosaljiAkoMoze(*sljedeca, veze_.sesija());
}

void Outbox::Javi(Stavka& stavka, const platform::HttpResponse& odgovor)
{
    for (const auto& ceka : stavka.cekaju) {
        if (const auto odgovorZa = ceka.lock()) *odgovorZa = odgovor;
    }
    stavka.cekaju.clear();
}

void Outbox::Snimi() const { OutboxFajl::Snimi(fajl_, Unosi()); }
