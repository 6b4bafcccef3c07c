// Preferences: values survive a reload, a killed save leaves a whole file, bad files are moved aside.
#include "platform/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServicesTestSupport.h"

namespace platform {
namespace {

void writeFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

TEST(Preferences, ValuesSurviveSaveAndReload)
{
    test::TempFolder dir;
    const auto file = dir.path() / "sub" / Preferences::kFileName;  // the folder does not exist yet
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("zvukMuzika"));
        prefs.setInt("zvukMuzika", 1);
        prefs.setInt("negative", -42);
        prefs.setString("GostIme", "Čađa ß 名前");
        prefs.setString("empty", "");
        prefs.setString("vrijemeOglas", "638448068960000000");
        prefs.setInt("gone", 5);
        prefs.deleteKey("gone");
        prefs.deleteKey("never-there");
        ASSERT_TRUE(prefs.save());
    }
    Preferences again(file);
    EXPECT_TRUE(again.movedAside().empty());
    EXPECT_EQ(again.getInt("zvukMuzika"), 1);
    EXPECT_EQ(again.getInt("negative"), -42);
    EXPECT_EQ(again.getString("GostIme"), "Čađa ß 名前");
    EXPECT_TRUE(again.hasKey("empty"));
    EXPECT_EQ(again.getString("empty", "fallback"), "");
    EXPECT_EQ(again.getString("vrijemeOglas"), "638448068960000000");
    EXPECT_FALSE(again.hasKey("gone"));
}

TEST(Preferences, WrongTypeOrAbsentKeyGivesTheFallback)
{
    test::TempFolder dir;
    Preferences prefs(dir.path() / Preferences::kFileName);
    prefs.setString("text", "1");
    prefs.setInt("number", 7);
    EXPECT_EQ(prefs.getInt("text", 9), 9);
    EXPECT_EQ(prefs.getString("number", "x"), "x");
    EXPECT_EQ(prefs.getInt("absent", 3), 3);
    EXPECT_EQ(prefs.getString("absent", "d"), "d");
    // Setting a key with the other type replaces the value.
    prefs.setInt("text", 2);
    EXPECT_EQ(prefs.getInt("text"), 2);
}

TEST(Preferences, UnreadableFileIsMovedAsideAndDefaultsLoad)
{
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"truncated JSON", R"({"format":"tessarion-preferences","version":1,"values":{"a":)"},
        {"binary junk", "\x01\x02\xff\xfe garbage"},
        {"foreign JSON", R"({"hello":"world"})"},
        {"JSON array", "[1,2,3]"},
        {"format of the wrong type", R"({"format":7,"version":1,"values":{}})"},
        {"version of the wrong type", R"({"format":"tessarion-preferences","version":"1","values":{}})"},
        {"values not an object", R"({"format":"tessarion-preferences","version":1,"values":["a"]})"},
        {"unknown version", R"({"format":"tessarion-preferences","version":99,"values":{}})"},
        {"value of a third type", R"({"format":"tessarion-preferences","version":1,"values":{"a":1.5}})"},
        {"int out of range", R"({"format":"tessarion-preferences","version":1,"values":{"a":9999999999}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        const auto file = dir.path() / Preferences::kFileName;
        writeFile(file, c.content);
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("a"));
        ASSERT_FALSE(prefs.movedAside().empty());
        EXPECT_FALSE(std::filesystem::exists(file));
        // The bad file is kept byte for byte, not destroyed.
        std::ifstream kept(prefs.movedAside(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.content);
        // The store is usable and the next save writes a good file.
        prefs.setInt("a", 1);
        ASSERT_TRUE(prefs.save());
        EXPECT_EQ(Preferences(file).getInt("a"), 1);
    }
}

TEST(Preferences, SaveOverAFolderReportsFailureAndKeepsTheValues)
{
    test::TempFolder dir;
    const auto file = dir.path() / Preferences::kFileName;
    std::filesystem::create_directory(file);  // rename over a folder fails, also for root
    Preferences prefs(file);
    prefs.setInt("a", 1);
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(prefs.getInt("a"), 1);
}

// A save of the next generation of values is killed (the file size limit, SIGXFSZ) after a given number
// of bytes of the new file: at its start, in its middle, one byte before its end. Every time the file must
// load cleanly and hold the previous generation whole; a save that writes the file in place fails each
// row. When the limit lets the whole new file through, the save completes and the new generation is there.
TEST(Preferences, ProcessKilledDuringASaveLeavesTheOldOrTheNewGeneration)
{
    constexpr int kKeys = 8;
    const std::string filler(256 * 1024, 'x');
    const auto fill = [&](Preferences& prefs, int generation) {
        prefs.setString("filler", filler);
        for (int k = 0; k < kKeys; ++k) prefs.setInt("gen" + std::to_string(k), generation);
    };
    // The size of a file of generation 1, from a save of the same values elsewhere.
    test::TempFolder sizing;
    Preferences probe(sizing.path() / Preferences::kFileName);
    fill(probe, 1);
    ASSERT_TRUE(probe.save());
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(probe.file()));

    for (const rlim_t cut : {rlim_t{1}, size / 2, size - 1, size}) {
        SCOPED_TRACE(cut);
        test::TempFolder dir;
        const auto file = dir.path() / Preferences::kFileName;
        {
            Preferences first(file);
            fill(first, 0);
            ASSERT_TRUE(first.save());
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(file);
            fill(prefs, 1);
            const rlimit limit{cut, cut};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::_exit(prefs.save() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool whole = cut >= size;
        if (whole)
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not complete";
        else
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not cut off";

        Preferences after(file);
        ASSERT_TRUE(after.movedAside().empty()) << "the save left a broken file";
        for (int k = 0; k < kKeys; ++k) EXPECT_EQ(after.getInt("gen" + std::to_string(k), -1), whole ? 1 : 0);
        EXPECT_EQ(after.getString("filler"), filler);
    }
}

// The file size limit kills the saving process with SIGXFSZ after exactly `cut` bytes of the new file,
// the worst moment for a save that overwrote the file in place. The old values must survive whole.
TEST(Preferences, ProcessKilledPartWayThroughWritingKeepsTheOldFile)
{
    test::TempFolder dir;
    const auto file = dir.path() / Preferences::kFileName;
    {
        Preferences old(file);
        old.setString("GostIme", "old");
        ASSERT_TRUE(old.save());
    }
    const std::string bigger(64 * 1024, 'n');
    for (const rlim_t cut : {rlim_t{1}, rlim_t{4096}, rlim_t{40 * 1024}}) {
        SCOPED_TRACE(cut);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(file);
            prefs.setString("GostIme", bigger);
            const rlimit limit{cut, cut};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            prefs.save();
            ::_exit(0);  // not reached when the limit killed the save
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not cut off";
        Preferences after(file);
        EXPECT_TRUE(after.movedAside().empty());
        EXPECT_EQ(after.getString("GostIme"), "old");
    }
}

}  // namespace
}  // namespace platform
