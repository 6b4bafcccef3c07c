// The configuration tool: encrypted values it writes decrypt under the build key; bad input is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "ServicesTestSupport.h"
#include "platform/BuildConfiguration.h"
#include "platform/ValueEncryptor.h"

namespace platform {
namespace {

// Runs tessarion-config with `args`; its exit status.
int runTool(const std::string& args)
{
    const char* bin = std::getenv("TESSARION_BIN");
    const std::string command = std::string(bin != nullptr ? bin : "bin") + "/tessarion-config " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConfigTool, SetWritesValuesTheGameCanDecrypt)
{
    test::TempFolder dir;
    const std::string file = (dir.path() / "build.json").string();
    ASSERT_EQ(runTool("set " + file + " hubPort 7200"), 0);
    ASSERT_EQ(runTool("set " + file + " hubHost 'hub.example.org'"), 0);
    ASSERT_EQ(runTool("set-plain " + file + " packageId org.example.game"), 0);
    const auto configuration = BuildConfiguration::load(file, BuildConfiguration::Names::Partial);
    ASSERT_TRUE(configuration) << configuration.error();
    const ValueEncryptor& key = ValueEncryptor::build();
    EXPECT_EQ(key.DecryptInt(configuration->encrypted("hubPort")), 7200);
    EXPECT_EQ(key.DecryptString(configuration->encrypted("hubHost")), "hub.example.org");
    EXPECT_EQ(configuration->plain("packageId"), "org.example.game");
    // A partial file does not pass the check.
    EXPECT_NE(runTool("check " + file), 0);
}

TEST(ConfigTool, RefusesBadNamesValuesAndKeys)
{
    test::TempFolder dir;
    const std::string file = (dir.path() / "build.json").string();
    EXPECT_EQ(runTool("set " + file + " hubPort seven"), 1);  // an integer name
    EXPECT_EQ(runTool("set " + file + " noSuchName 1"), 1);
    EXPECT_EQ(runTool("set-plain " + file + " hubPort 1"), 1);   // not a plain name
    EXPECT_EQ(runTool("--key-file " + file + " encrypt x"), 1);  // no key there
    EXPECT_EQ(runTool("frobnicate"), 2);
}

TEST(ConfigTool, ShippedFilePassesTheCheck)
{
    const char* assets = std::getenv("TESSARION_ASSETS");
    EXPECT_EQ(runTool("check " + std::string(assets != nullptr ? assets : "assets") + "/config/build.json > /dev/null"), 0);
}

}  // namespace
}  // namespace platform
