// The game's entry point: flags, the engine (window or offscreen), the first screen, the frame loop.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/Flags.h"
#include "app/GameServices.h"
#include "app/LocalServers.h"
#include "app/ScreenCatalog.h"
#include "webapi/Outbox.h"
#include "platform/Audio.h"
#include "platform/BuildConfiguration.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/QuitSignal.h"
#include "platform/Random.h"
#include "platform/ValueEncryptor.h"
#include "sound/Zvuk.h"
#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
#include "app/PageProbeWeb.h"
#endif

namespace {

int fail(const std::string& message)
{
    platform::logLine(platform::LogKind::Error, message);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Loaded meanwhile: the display's start below takes longer. Waited for on every return from main.
    const std::future<void> httpLibrary = platform::HttpClient::loadLibraryAhead();
    auto flags = app::parseFlags(std::vector<std::string>(argv + 1, argv + argc));
    if (!flags) {
        platform::logLine(platform::LogKind::Error, flags.error());
        return 2;
    }
    if (flags->help) {
        std::fputs(app::flagsHelp().c_str(), stdout);
        return 0;
    }

    auto assets = platform::Resources::locate(flags->assets, argv[0]);
    if (!assets) return fail(assets.error());
    // The display first: without one nothing else (the sound device among them) needs starting.
    platform::EngineOptions options;
    options.frameMode = flags->headless && !app::playsAgainstOthers(*flags) ? platform::FrameMode::Stepped
                                                                            : platform::FrameMode::RealTime;
    options.display = flags->headless ? platform::DisplayMode::Offscreen : platform::DisplayMode::Window;
    options.width = flags->width;
    options.height = flags->height;
    options.clockRate = flags->clockRate;
    options.assets = *assets;
    auto created = platform::Engine::create(options);
    if (!created) return fail(created.error());
    platform::Engine& engine = **created;
#ifdef __EMSCRIPTEN__
    app::exposePageProbe(engine);  // the browser tests' questions (tests/web/README.md)
#endif

    if (flags->seed) platform::Random::shared().seed(*flags->seed);
    auto configuration = platform::BuildConfiguration::load(*assets / platform::BuildConfiguration::kFileName);
    if (!configuration) return fail(configuration.error());
    if (flags->hub) configuration->overrideHub(*flags->hub, platform::ValueEncryptor::build());
    if (!flags->backend.empty()) configuration->overrideBackend(flags->backend, platform::ValueEncryptor::build());
    if (!flags->caFile.empty()) configuration->setPlain("caFile", flags->caFile);
    platform::HttpClient::shared().setTrustedAuthorities(configuration->plain("caFile"));
    platform::BuildConfiguration::install(std::move(*configuration));
    platform::Audio::install(std::make_unique<platform::Audio>(
        *assets, flags->headless ? platform::Audio::Mode::Silent : platform::Audio::Mode::DeviceSoon));
    // Created now so an unusable --data-dir shows at once; the services keep their files inside it.
    flags->dataDir = platform::DataFolder::resolve(flags->dataDir).string();
    std::error_code ec;
    std::filesystem::create_directories(flags->dataDir, ec);
    if (ec) return fail("cannot create the data folder " + flags->dataDir + ": " + ec.message());
    platform::DataFolder::use(flags->dataDir);
    // Stopped when main returns, after the last frame.
    std::unique_ptr<app::LocalServers> localServers;
    if (flags->localServers) {
        std::error_code self;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", self);
        auto started = app::LocalServers::ensure(self ? std::filesystem::path(argv[0]).parent_path() : program.parent_path(),
            flags->dataDir);
        // Single player needs no server: a failure is told and the game goes on.
        if (!started)
            platform::logLine(platform::LogKind::Warning, started.error());
        else
            localServers = std::move(*started);
    }
    // The stored sound switches (both on when never stored) and the music, before the first screen.
    Zvuk::UcitajPrekidace(platform::Preferences::shared());
    Zvuk::MuzikaPlay();

    app::connectGameServices(engine);
    Outbox::Zajednicki().PostaviCekanja({.prvo = 1, .najduze = static_cast<double>(flags->outboxWaitCap)});
    app::registerScreens(engine, *flags);
    const std::string first = flags->screen.empty() ? engine.screens().first() : flags->screen;
    // A screen that cannot start ends the game like any fatal error: through the shutdown below.
    if (base::Status s = engine.loadScreenNow(first); !s) engine.stopWithError(s.error());

    platform::QuitSignal::install();
    std::int64_t frame = 0;
    // After each frame (Engine::step: window events, input, updates, timers, routines, drawing, a screen
    // change, then showing it and, on the desktop, waiting for the next): whether another one runs.
    auto afterStep = [&]() -> bool {
        if (platform::QuitSignal::received()) engine.quit();
        platform::Audio::shared().update();  // the sound device once it has opened
        if (frame == 0 && flags->firstFrameTime) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first frame shown at %.3f ms\n", std::chrono::duration<double, std::milli>(now).count());
            std::fflush(stdout);
        }
        ++frame;
        return !engine.quitting() && (flags->frames == 0 || frame < flags->frames);
    };
    auto finish = [&]() -> int {
        // A match in progress tells the opponent the player left; the hub connections close after what they
        // still have to write.
        engine.endApplication();
        // A save fired in the last frames still goes out: up to two seconds for requests in flight.
        platform::HttpClient::shared().finishInFlight(std::chrono::seconds(2));
        if (!engine.fatalError().empty()) return fail(engine.fatalError());
        if (!flags->screenshot.empty())
            if (base::Status s = engine.saveScreenshot(flags->screenshot); !s) return fail(s.error());
        return 0;
    };
    return engine.runFrames(afterStep, finish);
}
