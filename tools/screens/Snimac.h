// What the screenshot tools share: the menu fixture on an offscreen display of one size and language, a
// picture per state named STATE_LANGUAGE_WxH.png, and the run over every size and language.
#pragma once

#include "MeniFixture.h"
#include "core/KljuceviPrefs.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace snimci {

class Snimac : public meni::MeniEkran {
public:
    Snimac(int w, int h, std::filesystem::path izlaz, std::string jezik)
        : MeniEkran({.display = platform::DisplayMode::Offscreen, .width = w, .height = h}),
          jezik_(std::move(jezik)),
          izlaz_(std::move(izlaz)),
          oznaka_(std::to_string(w) + "x" + std::to_string(h))
    {
    }
    void TestBody() override {}
    // Every state of the tool, from a fresh set-up.
    virtual void Sve() = 0;

protected:
    // A fresh set-up in the tool's language with both help cards already seen, so a screen shows itself.
    void PripremiBezPomoci()
    {
        SetUp();
        prefs().setString(KljuceviPrefs::jezik, jezik_);
        prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
        prefs().setInt(KljuceviPrefs::odgledanDrugi, 1);
    }

    void Snimi(const std::string& stanje)
    {
        d.step(2);
        const auto file = izlaz_ / (stanje + "_" + jezik_ + "_" + oznaka_ + ".png");
        if (auto s = d.screenshot(file); !s) std::fprintf(stderr, "%s\n", s.error().c_str());
    }

    const std::string jezik_;

private:
    std::filesystem::path izlaz_;
    std::string oznaka_;
};

// `program OUTPUT_DIR [WxH ...]`: runs T::Sve for each size given (or `zadane`) in all five languages.
template <class T>
int Pokreni(int argc, char** argv, const char* program, std::vector<std::pair<int, int>> zadane)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [WxH ...]\n", program);
        return 2;
    }
    const std::filesystem::path izlaz = argv[1];
    std::filesystem::create_directories(izlaz);
    std::vector<std::pair<int, int>> velicine;
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2) velicine.emplace_back(w, h);
    }
    if (velicine.empty()) velicine = std::move(zadane);
    for (const auto& [w, h] : velicine)
        for (const char* jezik : {"EN", "NJ", "FR", "SR", "HR"}) {
            T s(w, h, izlaz, jezik);
            s.Sve();
        }
    return 0;
}

}  // namespace snimci
