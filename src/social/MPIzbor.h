// The two-player menu of the main menu: a random match (Classic or Fun), the computer at one of five
// strengths, or a friend from the friend picker, which lists the friends with their online state,
// invites an online one and removes friends.
#pragma once

#include "webapi/Baza.h"
#include "social/Prijatelji.h"
#include "platform/Component.h"
#include "platform/Routine.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class Button;
class Element;
class Label;
class Picture;
class Toggle;
}  // namespace platform

// On the panel "multiplayerMeni" with the children named in awake().
class MPIzbor : public platform::Component {
public:
    // Rows of the friend picker shown at once; the arrows page through the rest.
    static constexpr int vidljivihRedova = 6;
    // Seconds within which the friend picker shows the lists it holds instead of asking the hub again.
    static constexpr int razmakPR = 31;
    static constexpr const char* tagFriends = "tagFriends";

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void Classic_ButtonClick();
    void Fun_ButtonClick();
    void ProtivCPU_Click();
    void ProtivCPUIzlaz_Click();
    void LevelCPU_Click(int nivo);
    void ProtivCPU_PocniIgru();
    void PPrijatelja_ButtonClick();
    void Prijatelji_Classic_Click();
    void Prijatelji_Fun_Click();
    void Prijatelji_Izadji_Click();
    // Started by the main menu when the hub's "PR" answer has been stored in stanje().drustvo.prijateljiOnline, and
    // to refresh a kept list (porukaGreske false: a failure then leaves the kept list without a word).
    platform::Routine SkiniListuPrijatelja(bool porukaGreske = true);
    // Shows the kept list (stanje().drustvo.prijateljiLista): a row per friend, or the no-friends text when it is
    // empty.
    void PrijateljiLista();
    // A request was accepted on the request list: the new friend joins the kept list, and the friend
    // picker shows it if it is open.
    void NoviPrijatelj(const std::string& ime, int slika);
    void KreirajPrijatelja(const FBPrijatelji& prijatelj);
    void PrijateljIzabranClick(const std::string& id);
    void PrijateljDeleteClick(const std::string& id, const std::string& slika);
    void BrisanjeDaClick(const std::string& id);
    platform::Routine BrisanjePrijatelja(std::string id);

    // Requests go through this (tests may point it elsewhere).
    Baza baza;

private:
    // The match type chosen on the friend picker or the computer panel; the friend picker's is kept.
    void IzaberiTip(int tip);
    void PostaviVarijantu();
    void PostaviNivo();
    void BrisiRedove();
    void Stranica(int pomak);
    void Poruka(const char* kljuc);
    // Shows the menu panel of that name.
    void Otvori(const char* panel);

    platform::Element *osnovni = nullptr, *prijatelji = nullptr, *protivCPU = nullptr, *friend_ = nullptr,
                      *friendParent = nullptr, *nemasPrijatelja = nullptr, *BrisanjeDijalog = nullptr,
                      *porukaDijalog = nullptr;
    platform::Label *dodajPrijateljaTxt = nullptr, *brisanjeIme = nullptr, *brisanjeText = nullptr,
                    *brisanjeBtnDaTxt = nullptr, *brisanjeBtnNeTxt = nullptr;
    platform::Picture* brisanjeSlika = nullptr;
    platform::Button *brisanjeBtnDa = nullptr, *friendGore = nullptr, *friendDolje = nullptr;
    // Index 0 Classic, 1 Fun; the friend picker and the computer panel each have a pair.
    std::array<platform::Toggle*, 2> tipIgreBtn{}, tipIgrePrBtn{};
    std::array<platform::Toggle*, 5> levelCpuBtn{};
    std::vector<platform::Element*> redovi_;
    int prviRed_ = 0;
};
