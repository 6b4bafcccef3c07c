// "MP_Classic" with its real opponent through a real tessarion-hub on a loopback port: the screen's match
// connection and a test peer (a hub client of its own, player "boris2") share a match channel, and the
// peer speaks the match protocol for the other player.
#pragma once

#include "HubTestSupport.h"
#include "MecFixture.h"

#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "online/MrezniProtivnik.h"
#include "platform/BuildConfiguration.h"
#include "support/Eventually.h"

#include <chrono>
#include <thread>

class MecMreza : public MecEkran {
protected:
    static constexpr const char* kSoba = "77";

    void SetUp() override
    {
        MecEkran::SetUp();
        InstalirajHub(hub.port());

        NoobHubSlanje::MozeSlati(d.engine()).provjeraInterneta = [] { return ProvjeraInterneta::Gotova("<html>schema.org/WebPage"); };
        // The room the hub would have handed out, with its match ticket; the screen's player proves its id
        // with a hub ticket, as after a login.
        stanje().veza.hubKarta = hubtest::hubTicket(stanje().profil.igracID);
        stanje().mec.kartaMeca = hubtest::matchTicket(kSoba, stanje().profil.igracID, stanje().mec.igracSuparnikID);
        stanje().veza.server2 = std::make_shared<NoobHub>();
        ASSERT_TRUE(stanje().veza.server2->setupSocket());
        stanje().veza.server2->subscribe(HubPoruke::KanalMeca(kSoba, stanje().profil.igracID, stanje().mec.kartaMeca));
        stanje().veza.server2Povezan = true;
        // The peer is a raw hub connection: a NoobHub of its own would share the process-wide lists of
        // received payloads with the screen's client.
        peer = std::make_unique<hubtest::HubTestClient>(hub.port());
        ASSERT_TRUE(peer->subscribe(HubPoruke::KanalMeca(kSoba, stanje().mec.igracSuparnikID, stanje().mec.kartaMeca)));
        stanje().veza.server2->send(HubPoruke::ZahtjevBI("EN"));
        ASSERT_TRUE(StigloNaVezu(HubPoruke::BI, {}, std::chrono::seconds(3))) << "the hub took the screen's subscription";
        stanje().veza.server2->poruke.clear();
    }

    void TearDown() override
    {
        stanje().veza.hubKarta.clear();
        stanje().mec.kartaMeca.clear();
        stanje().veza.server2.reset();
        stanje().veza.server2Povezan = false;
    }

    std::unique_ptr<Protivnik> NapraviProtivnika() override
    {
        auto p = std::make_unique<MrezniProtivnik>();
        p->provjeraInterneta = [this] { return ProvjeraInterneta::Gotova(mrezaDostupna ? "x schema.org/WebPage" : ""); };
        return p;
    }

    // Steps frames with a millisecond of real time each, so that the hub can answer, and reads what reached
    // the peer; false when `uslov` still fails after `sekundi` of game time.
    bool Stepaj(const std::function<bool()>& uslov, double sekundi)
    {
        const int okviri = static_cast<int>(sekundi * 60) + 1;
        for (int i = 0; i < okviri; ++i) {
            PrimiPeer();
            if (uslov())
                return true;
            d.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        PrimiPeer();
        return uslov();
    }

    // Waits until the screen's match connection holds a payload of code `kod` from `od` (the opponent by
    // default; nobody's for an answer of the hub), read off the socket but not applied: the next frame
    // applies it.
    static bool StigloNaVezu(std::string_view kod, std::optional<std::string_view> od = stanje().mec.igracSuparnikID,
        std::chrono::milliseconds rok = std::chrono::seconds(2))
    {
        NoobHub& veza = *stanje().veza.server2;
        return testsupport::eventually(
            [&] {
                veza.receiveData();
                return std::any_of(veza.poruke.begin(), veza.poruke.end(), [&](const std::string& p) {
                    return HubPoruke::Kod(p) == kod && (!od || HubPoruke::Posiljalac(p) == *od);
                });
            },
            rok);
    }

    // What the screen sent since the last read; its acknowledged payloads are acknowledged as a client does.
    void PrimiPeer()
    {
        if (!peer || !peer->connected())
            return;
        for (std::string& p : peer->drainQuiet(std::chrono::milliseconds(1))) {
            if (HubPoruke::Polje(p, 1) != stanje().profil.igracID)
                continue;
            if (HubPoruke::SaPotvrdom(p))
                peer->publish(HubPoruke::Potvrda(p));
            odScreena.push_back(std::move(p));
        }
    }

    // The first payload with code `kod` the screen sent, waiting up to `sekundi`; empty when none came.
    std::string Cekaj(std::string_view kod, double sekundi = 3)
    {
        std::string nadjena;
        Stepaj([&] {
            for (const std::string& p : odScreena)
                if (HubPoruke::Kod(p) == kod) {
                    nadjena = p;
                    return true;
                }
            return false;
        },
            sekundi);
        return nadjena;
    }

    // The peer sends `poruka` as the other player does, acknowledged (each with a stamp of its own).
    void Posalji(const std::string& poruka)
    {
        peer->publish(poruka + std::string(HubPoruke::potvrdaOznaka) + std::to_string(++zig));
    }

    // The board generator's round start with the peer answering each step; true once the round runs.
    bool ZapocniRunduGeneratora()
    {
        if (Cekaj(HubPoruke::Start).empty())
            return false;
        Posalji("PrStart|boris2");
        if (Cekaj(HubPoruke::Start5).empty())
            return false;
        Posalji("Sinh1|boris2");
        Posalji("Pocni|boris2");
        return Stepaj([&] { return m().vrijemeAktivno; }, 3);
    }

    MrezniProtivnik& protivnikMreza()
    {
        return static_cast<MrezniProtivnik&>(m().protivnik());
    }

    hubtest::HubProcess hub;
    std::unique_ptr<hubtest::HubTestClient> peer;
    int zig = 0;
    std::vector<std::string> odScreena;
    bool mrezaDostupna = true;
};
