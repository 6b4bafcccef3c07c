// What the benchmarks that open the main menu share: a fresh data folder (English chosen, the first-start
// tutorial seen, so the menu opens straight to its buttons) and the menu loaded as the game loads it.
#pragma once

#include "app/ScreenCatalog.h"
#include "core/Stanje.h"
#include "core/ProvjeraInterneta.h"
#include "core/ImenaEkrana.h"
#include "core/KljuceviPrefs.h"
#include "hub/NoobHubSlanje.h"
#include "platform/Engine.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bench {

// Makes (emptied) <temp>/tessarion-<name>-<pid>, uses it as the data folder and returns it; the caller
// removes it at the end.
inline std::filesystem::path FreshMenuData(const std::string& name)
{
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tessarion-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    platform::DataFolder::use(data);
    platform::Preferences::shared().setString(KljuceviPrefs::jezik, "EN");
    platform::Preferences::shared().setInt(KljuceviPrefs::odgledanPrvi, 1);
    return data;
}

// With the build configuration installed: the game's start-up state, its own screen registration (the
// menu's layout holds components of several subsystems) and the main menu loaded now. False, with the
// reason printed, when the menu does not load.
inline bool OpenMainMenu(platform::Engine& e)
{
    stanje().Pokretanje();
    app::registerScreens(e, app::Flags{});
    NoobHubSlanje::MozeSlati(e).provjeraInterneta = [] { return ProvjeraInterneta::Gotova(NoobHubSlanje::oznakaInterneta); };
    if (auto s = e.loadScreenNow(ImenaEkrana::GlavniMeni); !s) {
        std::fprintf(stderr, "%s\n", s.error().c_str());
        return false;
    }
    return true;
}

}  // namespace bench
