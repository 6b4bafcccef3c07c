// Random sources for tests: a seeded one for property runs and a scripted one that forces walks.
#pragma once

#include "core/RandomSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : gen_(seed) {}
    int range(int min, int max) override { return std::uniform_int_distribution<int>(min, max)(gen_); }

private:
    std::mt19937 gen_;
};

// Hands out the queued values in order; a value outside the requested range, or a draw after the
// queue ran out, fails the test (and returns min so the code under test stays in bounds).
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom& then(int value, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            values_.push_back(value);
        }
        return *this;
    }
    // A cell given by row and column, as the walk's start draws it.
    ScriptedRandom& cell(int row, int column) { return then(row).then(column); }

    int range(int min, int max) override
    {
        ++draws_;
        if (values_.empty()) {
            ADD_FAILURE() << "draw " << draws_ << " in [" << min << ", " << max << "] after the script ended";
            return min;
        }
        const int value = values_.front();
        values_.pop_front();
        EXPECT_GE(value, min) << "draw " << draws_;
        EXPECT_LE(value, max) << "draw " << draws_;
        return value < min || value > max ? min : value;
    }

    std::size_t left() const { return values_.size(); }

private:
    std::deque<int> values_;
    int draws_ = 0;
};
