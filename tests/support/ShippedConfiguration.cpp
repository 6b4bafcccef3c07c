// Loads the shipped build configuration for a test, and installs it with a local hub when asked.
#include "support/ShippedConfiguration.h"

#include "platform/ValueEncryptor.h"

#include <cstdlib>

namespace testsupport {

base::Result<platform::BuildConfiguration> shippedConfiguration(std::filesystem::path assets)
{
    if (assets.empty()) {
        const char* folder = std::getenv("TESSARION_ASSETS");
        if (folder == nullptr)
            return base::Error{"TESSARION_ASSETS names the assets folder (CTest sets it)"};
        assets = folder;
    }
    return platform::BuildConfiguration::load(assets / platform::BuildConfiguration::kFileName);
}

base::Status installShippedConfiguration(unsigned short hubPort)
{
    platform::BuildConfiguration configuration = TRY(shippedConfiguration());
    if (hubPort != 0)
        configuration.overrideHub({"127.0.0.1", hubPort}, platform::ValueEncryptor::build());
    platform::BuildConfiguration::install(std::move(configuration));
    return {};
}

}  // namespace testsupport
