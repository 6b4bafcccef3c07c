// The engine a frame benchmark runs on, with the build configuration shipped in its assets installed.
#pragma once

#include "platform/BuildConfiguration.h"
#include "platform/Engine.h"
#include "support/Folders.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

// Creates the engine (on AssetsFolder() unless `options` names a folder) and installs the shipped
// configuration; `adjust` may change that configuration first (a local hub or backend). On a failure
// prints the reason and returns nullptr.
inline std::unique_ptr<platform::Engine> startEngine(platform::EngineOptions options,
    const std::function<void(platform::BuildConfiguration&)>& adjust = {})
{
    if (options.assets.empty()) options.assets = AssetsFolder();
    auto made = platform::Engine::create(options);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return nullptr;
    }
    auto konfiguracija =
        platform::BuildConfiguration::load((*made)->resources().root() / platform::BuildConfiguration::kFileName);
    if (!konfiguracija) {
        std::fprintf(stderr, "%s\n", konfiguracija.error().c_str());
        return nullptr;
    }
    if (adjust) adjust(*konfiguracija);
    platform::BuildConfiguration::install(std::move(*konfiguracija));
    return std::move(*made);
}

}  // namespace bench
