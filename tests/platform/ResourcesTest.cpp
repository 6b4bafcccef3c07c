// Finding the assets folder and assets by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Resources.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a small assets tree on disk, made in SetUp and removed in TearDown. The process
// id in the folder's name keeps test programs that run at the same time from sharing a tree.
struct ResourcesTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("tessarion-resources-" + std::to_string(::getpid()));
    void SetUp() override
    {
        fs::create_directories(root / "assets" / "fonts");
        fs::create_directories(root / "bin");
        std::ofstream(root / "assets" / "Prevod.txt") << "kljuc=vrijednost";
        std::ofstream(root / "assets" / "bazaEN") << "word";
        std::ofstream(root / "assets" / "fonts" / "Face.ttf") << "";
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(ResourcesTest, TextAssetsAreFoundWithOrWithoutTheirExtension)
{
    const Resources r(root / "assets");
    // On disk this one is Prevod.txt and the next has no extension at all; both are asked for by
    // bare name.
    EXPECT_EQ(r.text("Prevod").value(), "kljuc=vrijednost");
    EXPECT_EQ(r.text("bazaEN").value(), "word");
    EXPECT_TRUE(r.font("Face").ok());
    const auto missing = r.text("bazaXX");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("bazaXX"), std::string::npos) << missing.error();
    // The path leads back to a file that exists, so the refusal comes from the form of the name
    // and not from a missing file.
    EXPECT_FALSE(r.text("../assets/Prevod").ok()) << "names stay inside the assets folder";
}

TEST_F(ResourcesTest, TheAssetsFolderIsFoundBesideTheProgramUnlessOneIsGiven)
{
    const char* saved = std::getenv("TESSARION_ASSETS");
    // Copied before the environment changes, because setenv and unsetenv may invalidate the
    // pointer from getenv.
    const std::string keep = saved ? saved : "";
    ::unsetenv("TESSARION_ASSETS");
    EXPECT_EQ(Resources::locate({}, root / "bin" / "tessarion").value(), root / "assets");
    EXPECT_EQ(Resources::locate(root / "assets", {}).value(), root / "assets");
    // The program path alone would lead to the real assets, so this shows there is no fallback
    // from a bad given folder.
    EXPECT_FALSE(Resources::locate(root / "nowhere", root / "bin" / "tessarion").ok()) << "a given folder must exist";
    ::setenv("TESSARION_ASSETS", (root / "assets").c_str(), 1);
    EXPECT_EQ(Resources::locate({}, "/usr/bin/tessarion").value(), root / "assets");
    // A variable that was unset is unset again, not left as an empty string.
    if (saved)
        ::setenv("TESSARION_ASSETS", keep.c_str(), 1);
    else
        ::unsetenv("TESSARION_ASSETS");
}

}  // namespace
}  // namespace platform
