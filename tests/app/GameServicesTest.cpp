// Start-up wiring: start stocks from the build configuration, the stored language, the surviving
// sending component, and a language change reaching the hub's queue only while the presence connection
// is up.
#include "app/GameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Stanje.h"
#include "core/ZasticeneVrijednosti.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "localization/Jezik.h"
#include "platform/BuildConfiguration.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"
#include "single/IgraVezeZadano.h"
#include "support/TestDriver.h"
#include "support/ShippedConfiguration.h"

namespace {

bool queued(const std::string& payload)
{
    return std::any_of(stanje().veza.poruke.begin(), stanje().veza.poruke.end(),
        [&](const SaljiClass& r) { return r.poruka == payload; });
}

TEST(GameServices, StartValuesSendingComponentAndLanguageNotice)
{
    const base::Status installed = testsupport::installShippedConfiguration();
    ASSERT_TRUE(installed) << installed.error();
    stanje().profil.stanjeBomba.clear();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("tessarion-services-" + std::to_string(::getpid()));
    // A folder an earlier run under the same process id left holds its counts.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    platform::DataFolder::use(data);
    platform::Preferences::shared().setString("jezik", "NJ");
    platform::TestDriver d;

    app::connectGameServices(d.engine());
    EXPECT_GE(ZasticeneVrijednosti{}.DecryptInt(stanje().profil.stanjeBomba), 1) << "start stock of bombs";
    EXPECT_FALSE(stanje().veza.bazaKljuc.empty());
    EXPECT_EQ(stanje().tabla.jezik, "NJ") << "the stored language";
    const int odigrano = platform::Preferences::shared().getInt("ocjena_brojIgara", 0);
    IgraVezeZadano{}.DodajOdigranuPartiju();
    EXPECT_EQ(platform::Preferences::shared().getInt("ocjena_brojIgara", 0), odigrano + 1) << "a finished game counts for the rating prompt";
    NoobHubSlanje& sending = NoobHubSlanje::MozeSlati(d.engine());
    EXPECT_EQ(&sending, &NoobHubSlanje::MozeSlati(d.engine())) << "one surviving instance";

    stanje().veza.poruke.clear();
    stanje().veza.server = std::make_shared<NoobHub>();
    stanje().veza.serverPovezan = false;
    stanje().tabla.jezik = "HR";
    Jezik::PostaviJezik("HR|Sve.Da|Da\n");
    EXPECT_FALSE(queued("BIHR")) << "nothing is sent without the presence connection";

    stanje().veza.serverPovezan = true;
    Jezik::PostaviJezik("HR|Sve.Da|Da\n");
    EXPECT_TRUE(queued("BIHR"));

    stanje().veza.poruke.clear();
    stanje().veza.server.reset();
    stanje().veza.serverPovezan = false;
    std::filesystem::remove_all(data);
}

// Regression: start-up used to set "EN" when no language was stored, so the menu never saw a first run.
TEST(GameServices, NoStoredLanguageLeavesTheLanguageUnset)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("tessarion-services-nolang-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    platform::DataFolder::use(data);
    platform::Preferences::install(std::make_unique<platform::Preferences>(data / platform::Preferences::kFileName));
    stanje().tabla.jezik.clear();
    platform::TestDriver d;
    app::connectGameServices(d.engine());
    EXPECT_EQ(stanje().tabla.jezik, "");
    std::filesystem::remove_all(data);
}

}  // namespace
