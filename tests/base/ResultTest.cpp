// TRY passes errors on and values through; VERIFY stops every build with its message and place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "base/Verify.h"

namespace base {
namespace {

Result<int> parsed(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return Error{"not a number: " + text};
    return std::stoi(text);
}

Status positive(int n) { return n > 0 ? Status::success() : Status(Error{"not positive"}); }

// Uses both forms of TRY and records how far it got, so a TRY that does not return early shows.
Result<std::unique_ptr<int>> doubledPositive(const std::string& text, std::vector<std::string>& reached)
{
    const int n = TRY(parsed(text));
    reached.push_back("parsed");
    TRY(positive(n));
    reached.push_back("checked");
    return std::make_unique<int>(2 * n);
}

TEST(Result, TryReturnsTheFirstErrorAndYieldsValues)
{
    struct Case {
        std::string text;
        std::string error;  // empty: success
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {"21", "", {"parsed", "checked"}},
        {"2x", "not a number: 2x", {}},
        {"0", "not positive", {"parsed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> reached;
        Result<std::unique_ptr<int>> result = doubledPositive(c.text, reached);
        EXPECT_EQ(reached, c.reached);
        if (c.error.empty()) {
            ASSERT_TRUE(result.ok()) << result.error();
            EXPECT_EQ(**result, 42);
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error(), c.error);
        }
    }
}

TEST(VerifyDeathTest, StopsWithConditionMessageAndPlace)
{
    const int size = 0;
    EXPECT_DEATH(VERIFY(size > 0, "a board needs tiles"), "VERIFY\\(size > 0\\) failed at .*ResultTest\\.cpp:[0-9]+.*a board needs tiles");
    EXPECT_DEATH((void)Result<int>(Error{"gone"}).value(), "Result::value\\(\\) on an error");
}

}  // namespace
}  // namespace base
