// Source of uniform random numbers for game logic (board generator, computer opponent); tests script
// it to force chosen draws.
#pragma once

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer from min to max, both included. Requires min <= max.
    virtual int range(int min, int max) = 0;
    // A uniform real from 0 to 1, both included.
    virtual float real() = 0;

    // The platform's process-wide generator (repeatable with --seed).
    static RandomSource& shared();
};
