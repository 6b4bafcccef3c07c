// Source of uniform random integers for the board generator; tests script it to force chosen walks.
#pragma once

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer from min to max, both included. Requires min <= max.
    virtual int range(int min, int max) = 0;
};
