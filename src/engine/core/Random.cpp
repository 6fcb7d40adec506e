#include "engine/core/Random.hpp"

#include <limits>

#include "engine/core/Runtime.hpp"

namespace engine {

namespace {
Random::State& Current() { return Service<Random::State>(); }
}  // namespace

void Random::InitState(std::uint32_t seed) { Current().Seed(seed); }

float Random::value() {
    // Dividing by the largest draw puts both 0 and 1 within reach.
    constexpr double kLargest = static_cast<double>(std::numeric_limits<std::uint32_t>::max());
    return static_cast<float>(static_cast<double>(Current().Next()) / kLargest);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    const float drawn = min + (max - min) * value();
    return drawn > max ? max : drawn;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Modulo bias is below 2^-32 × span: far below anything a throw or a pick could show.
    const std::uint64_t drawn = (static_cast<std::uint64_t>(Current().Next()) << 32 | Current().Next()) % span;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(drawn));
}

}  // namespace engine
