// The browser build's to_chars of a float gives the text of the native library's.
#include "ShortestFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string native(float value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(error, std::errc{});
    return std::string(text, end);
}

TEST(ShortestFloatTest, EdgeValuesMatchTheNativeText)
{
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 10.0f, 100.0f, 1234.5f, 123.456f, 0.001f, 1e-4f,
        1e-5f, 1e-7f, 1e7f, 1e8f, 1e10f, 123456789.0f, 16777216.0f, 16777217.0f, 3.14159265f, 59.999f, 0.016666668f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::lowest(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()};
    for (float value : values) EXPECT_EQ(webcompat::shortestFloat(value), native(value)) << "bits " << std::bit_cast<std::uint32_t>(value);
}

TEST(ShortestFloatTest, RandomFloatsMatchTheNativeText)
{
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (value != value) continue;  // NaN's text carries no digits to compare
        ASSERT_EQ(webcompat::shortestFloat(value), native(value)) << "bits " << std::bit_cast<std::uint32_t>(value);
    }
}

TEST(ShortestFloatTest, GameTimesMatchTheNativeText)
{
    // What the game writes: seconds since the start, each frame's sixtieth added.
    float seconds = 0;
    for (int frame = 0; frame < 200000; ++frame, seconds += 1.0f / 60)
        ASSERT_EQ(webcompat::shortestFloat(seconds), native(seconds)) << frame;
}

}  // namespace
