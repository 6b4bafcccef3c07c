// The main menu with the real hub and backend on loopback ports of the test, accounts made on that backend
// and players present on that hub, for the scenarios of the social panels.
#pragma once

#include "MeniFixture.h"

#include "webapi/BazaUrl.h"
#include "core/KljuceviPrefs.h"
#include "Serveri.h"

#include <memory>
#include <string>
#include <vector>

namespace drustvo {

class DrustvoEkran : public meni::MeniEkran {
protected:
    void SetUp() override;

    // GET of a backend URL built by BazaUrl under the test's key; the body, or "" on failure.
    std::string Backend(const std::string& url);
    // URLs as `ime` (password "abc") under a fresh session of that player, for writes straight to the backend.
    BazaUrl Kao(const std::string& ime);
    // An account with the password "abc" and avatar `avatar`; false when the backend refused it.
    bool Nalog(const std::string& ime, int avatar = 1);
    // Makes a and b friends on the backend (a asks, b accepts).
    void Prijatelji(const std::string& a, const std::string& b);
    // A presence connection of the test's own for `id` on the real hub (the player is online).
    hubtest::HubTestClient& Online(const std::string& id);
    // Logs the menu in as `ime` (password "abc") and waits for the hub subscription.
    void Prijava(const std::string& ime);
    // The friend rows as "name", or "name*" for an online one, in the order shown.
    std::vector<std::string> Redovi();
    bool Usable(std::string_view dugme);

    meni::PraviServeri serveri;
    std::vector<std::unique_ptr<hubtest::HubTestClient>> prisutni;
};

}  // namespace drustvo
