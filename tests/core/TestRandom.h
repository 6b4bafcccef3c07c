// Random sources for tests: a seeded one for property runs and a scripted one that forces draws.
#pragma once

#include "core/RandomSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : gen_(seed) {}
    int range(int min, int max) override { return std::uniform_int_distribution<int>(min, max)(gen_); }
    float real() override { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }

private:
    std::mt19937 gen_;
};

// Hands out the queued values in order. A value outside the requested range or a draw of the other kind
// (an integer where a real is queued or the reverse) fails the test, so a script also pins the order of
// the draws; the code under test then gets the range's low end. A draw after the queue ran out throws
// ScriptEnded, which ends the test at once: a retry loop that keeps drawing would otherwise never end.
class ScriptedRandom final : public RandomSource {
public:
    struct ScriptEnded : std::logic_error {
        using std::logic_error::logic_error;
    };

    ScriptedRandom& then(int value, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            values_.push_back({false, static_cast<float>(value)});
        }
        return *this;
    }
    // A real from 0 to 1.
    ScriptedRandom& real(float value, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            values_.push_back({true, value});
        }
        return *this;
    }
    // A cell given by row and column, as the walk's start draws it.
    ScriptedRandom& cell(int row, int column) { return then(row).then(column); }

    int range(int min, int max) override
    {
        ranges_.emplace_back(min, max);
        const Draw d = next(false, "an integer");
        const int value = static_cast<int>(d.value);
        if (!d.ok) {
            return min;
        }
        EXPECT_GE(value, min) << "draw " << draws_;
        EXPECT_LE(value, max) << "draw " << draws_;
        return value < min || value > max ? min : value;
    }

    float real() override
    {
        const Draw d = next(true, "a real");
        if (!d.ok) {
            return 0.0f;
        }
        EXPECT_GE(d.value, 0.0f) << "draw " << draws_;
        EXPECT_LE(d.value, 1.0f) << "draw " << draws_;
        return d.value;
    }

    std::size_t left() const { return values_.size(); }
    // The bounds of every integer draw so far, in order: what a table of ranges asked for.
    const std::vector<std::pair<int, int>>& ranges() const { return ranges_; }

private:
    struct Queued {
        bool real = false;
        float value = 0;
    };
    struct Draw {
        bool ok = false;
        float value = 0;
    };

    Draw next(bool real, const char* kind)
    {
        ++draws_;
        if (values_.empty())
            throw ScriptEnded("draw " + std::to_string(draws_) + " (" + kind + ") after the script ended");
        const Queued q = values_.front();
        values_.pop_front();
        if (q.real != real) {
            ADD_FAILURE() << "draw " << draws_ << " asked for " << kind << " where the script has "
                          << (q.real ? "a real" : "an integer");
            return {};
        }
        return {true, q.value};
    }

    std::deque<Queued> values_;
    std::vector<std::pair<int, int>> ranges_;
    int draws_ = 0;
};
