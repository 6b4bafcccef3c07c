// Device identifier: created once, then the same on every call and every run.
#include "platform/DeviceId.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ServicesTestSupport.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"

namespace platform {
namespace {

TEST(DeviceId, CreatedOnceAndStable)
{
    test::TempFolder dir;
    const auto folder = dir.path() / "data";  // not there yet
    const std::string id = DeviceId::get(folder);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceId::get(folder), id);

    test::TempFolder other;
    EXPECT_NE(DeviceId::get(other.path()), id);
}

TEST(DeviceId, MalformedFileIsReplaced)
{
    test::TempFolder dir;
    std::ofstream(dir.path() / DeviceId::kFileName) << "not an id";
    const std::string id = DeviceId::get(dir.path());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(DeviceId::get(dir.path()), id);
}

// The process-wide store and identifier live in the folder the run uses.
TEST(DataFolder, SharedStoreAndIdentifierUseTheCurrentFolder)
{
    test::TempFolder dir;
    DataFolder::use(dir.path());
    EXPECT_EQ(DataFolder::current(), dir.path());
    EXPECT_EQ(DeviceId::get(), DeviceId::get(dir.path()));
    Preferences::install(nullptr);
    Preferences::shared().setInt("zvukMuzika", 0);
    ASSERT_TRUE(Preferences::shared().save());
    EXPECT_EQ(Preferences::shared().file(), dir.path() / Preferences::kFileName);
    EXPECT_EQ(Preferences(dir.path() / Preferences::kFileName).getInt("zvukMuzika", 1), 0);
    Preferences::install(nullptr);
}

}  // namespace
}  // namespace platform
