// The "Main_Menu" screen loaded in the headless driver over a data folder of its own, with helpers to reach
// a real hub and backend on loopback ports of the test and to wait for them with a deadline.
#pragma once

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "hub/NoobHubSlanje.h"
#include "platform/BuildConfiguration.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/HttpClient.h"
#include "platform/Preferences.h"
#include "platform/ValueEncryptor.h"
#include "shell/Main_Menu.h"
#include "shell/ShellEkrani.h"
#include "single/SingleEkrani.h"
#include "support/TestDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace meni {

// The whole shared state back to its start values, as a new run of the program finds it; the backend
// address and key the test chose stay.
void ResetujStanje();

// The build configuration from the assets with the hub at 127.0.0.1:hubPort, installed. The default port 1
// refuses at once: no test reaches a hub someone runs on the configured address.
void InstalirajKonfiguraciju(unsigned short hubPort = 1);

// The backend at http://127.0.0.1:port/ with the signing key, as the menu's requests read them.
void KoristiBackend(int port, const std::string& kljuc);

class MeniEkran : public ::testing::Test {
public:
    explicit MeniEkran(platform::TestDriver::Options o = {});
    ~MeniEkran() override;

    void SetUp() override;

    // A fresh data folder, as on another device, keeping only the language and the watched tutorial.
    void NoviPodaci();
    // Loads the menu (the start-up sequence runs in the first frame) and steps one more frame.
    void Ucitaj();
    // Loads the menu again as a new run of the program: the shared state back to its start, same data folder.
    void NovoPokretanje();

    Main_Menu& m();
    platform::Preferences& prefs() { return platform::Preferences::shared(); }
    // The button can be pressed.
    bool usable(std::string_view ime);
    // The text of the menu's message dialog.
    std::string poruka();
    bool aktivan(std::string_view ime) { return d.engine().find(ime) && d.engine().find(ime)->activeInHierarchy(); }

    // Steps frames until `uslov` holds, sleeping 2 ms a frame so servers can answer; false after the
    // real-time deadline.
    bool Cekaj(const std::function<bool()>& uslov, std::chrono::milliseconds rok = std::chrono::seconds(10));

    // Presses a key of the open keyboard by its letter (the key whose label shows it).
    void Tipka(std::string_view panel, std::string_view slovo);
    // Types a word letter by letter on the keyboard panel.
    void Kucaj(std::string_view panel, std::string_view rijec);

    std::filesystem::path podaci;
    platform::TestDriver d;
};

}  // namespace meni
