// Data folder: the flag wins, then XDG_DATA_HOME, then HOME.
#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied into a string, because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, while an empty string sets it to empty. The table
        // tests both.
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left empty.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object. The callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, FlagThenXdgThenHome)
{
    const struct {
        const char* flag;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/custom", "/xdg", "/home/p", "/custom"},
        {"", "/xdg", "/home/p", "/xdg/tessarion"},
        {"", nullptr, "/home/p", "/home/p/.local/share/tessarion"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/tessarion"},  // relative XDG values are ignored
        {"", "", "/home/p", "/home/p/.local/share/tessarion"},
        {"", nullptr, nullptr, "tessarion-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards end with the loop body, so each case starts from the original environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolder::resolve(c.flag), c.expected);
    }
}

}  // namespace
}  // namespace platform
