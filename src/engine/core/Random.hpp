#pragma once
// The engine's uniform random numbers, one generator per runtime (a runtime service), so a test or
// a benchmark that seeds it replays the same draws.
//
//   float h = engine::Random::Range(0.5f, 1.5f);     // both bounds included
//   int pick = engine::Random::Range(0, 4);          // 0..3: the upper bound is excluded
//   engine::Random::InitState(42);                   // the same draws from here on
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // A float in [min, max], both included (min when the bounds are equal or swapped).
    static float Range(float min, float max);
    // An int in [min, max), the upper bound excluded (min when the range is empty).
    static int Range(int min, int max);
    // A float in [0, 1], both included.
    static float value();

    // The generator behind the facade (a runtime service).
    class State {
    public:
        State() : generator_(std::random_device{}()) {}
        void Seed(std::uint32_t seed) { generator_.seed(seed); }
        std::uint32_t Next() { return static_cast<std::uint32_t>(generator_()); }

    private:
        std::mt19937 generator_;
    };
};

}  // namespace engine
