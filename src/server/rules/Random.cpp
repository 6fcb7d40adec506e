/*
 * Produces the repeatable random numbers of the rules from four state words, s_. Each draw goes
 * through Next and changes that state, so the number and order of draws are part of what a seed
 * reproduces.
 */
#include "server/rules/Random.hpp"

namespace yut::server {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(uint64_t seed) {
    uint64_t x = seed;
    // SplitMix advances x each time, so the four words differ and cannot all be zero, a state Next
    // could not leave.
    for (auto& s : s_) s = SplitMix(x);
}

uint64_t Random::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double Random::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

// For bound 6 the limit is 2^64 - 4, a multiple of 6; the four values from there up are drawn
// again.
uint64_t Random::Below(uint64_t bound) {
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t v;
    do {
        v = Next();
    } while (v >= limit);
    return v % bound;
}

int Random::Between(int low, int high) { return low + static_cast<int>(Below(static_cast<uint64_t>(high - low) + 1)); }

uint64_t Random::Mix(uint64_t seed, uint64_t stream) {
    uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
    SplitMix(x);
    return SplitMix(x);
}

}  // namespace yut::server
