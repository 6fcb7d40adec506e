#pragma once
// A small seeded generator (xoshiro256** seeded through splitmix64) with its own uniform
// helpers, so a seed gives the same game on every compiler and standard library.
#include <cstdint>

namespace yut::server {

class Random {
public:
    explicit Random(uint64_t seed = 0);

    uint64_t Next();
    // Uniform in [0, 1).
    double Uniform();
    // Uniform integer in [0, bound); bound > 0.
    uint64_t Below(uint64_t bound);
    // Uniform integer in [low, high].
    int Between(int low, int high);
    bool Chance(double probability) { return Uniform() < probability; }

    // Derives an independent seed, e.g. one per match of a simulation.
    static uint64_t Mix(uint64_t seed, uint64_t stream);

private:
    uint64_t s_[4];
};

}  // namespace yut::server
