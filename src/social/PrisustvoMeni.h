// What the main menu's presence poll does with invitations and friend-request notices: "GmZ" opens the
// invitation pop-up, "CnGmZ" from the recorded inviter closes it, "DP" downloads the requests and shows the
// notice. "BI" and "PR" are the menu's own. All join the menu's presence poll.
#pragma once

#include "webapi/Baza.h"
#include "platform/Component.h"

#include <string>
#include <vector>

// On an always-active element of the main menu; hands its handlers to the menu when it wakes.
class PrisustvoMeni : public platform::Component {
public:
    void awake() override;

    void PrimiGmZ(const std::vector<std::string>& polja);
    void PrimiCnGmZ(const std::vector<std::string>& polja);

    Baza baza;
};
