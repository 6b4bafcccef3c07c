// The build configuration the assets folder ships, as the tests load and install it.
#pragma once

#include "base/Result.h"
#include "platform/BuildConfiguration.h"

#include <filesystem>

namespace testsupport {

// The configuration shipped in `assets`, by default the folder TESSARION_ASSETS names (CTest sets it).
base::Result<platform::BuildConfiguration> shippedConfiguration(std::filesystem::path assets = {});

// The shipped configuration installed for this process; with a port, its hub is 127.0.0.1:hubPort, as
// --hub sets it. On a failure nothing is installed.
base::Status installShippedConfiguration(unsigned short hubPort = 0);

}  // namespace testsupport
