/*
 * Draws one throw from the generator, and computes in closed form the odds of the same process.
 * Both apply the nak chance first and count sticks only for what remains, so a change to one must
 * be mirrored in the other.
 */
#include "server/rules/StickThrow.hpp"

#include "server/rules/Random.hpp"

#include <cmath>

namespace yut::server {

YutResult ThrowSticks(Random& random, const GameConfig& config, int gauge) {
    if (random.Chance(config.NakProbability(gauge))) return YutResult::NAK;
    int flat = 0;
    int lastFlat = 0;
    for (int stick = 1; stick <= STICKS; ++stick) {
        if (random.Chance(config.flatProbability)) {
            ++flat;
            lastFlat = stick;
        }
    }
    switch (flat) {
        case 0: return YutResult::MO;
        // With one flat stick, lastFlat is that stick: 3 gives back-do, while 1, 2 or 4 gives do.
        case 1: return lastFlat == MARKED_STICK ? YutResult::BACK_DO : YutResult::DO;
        case 2: return YutResult::GAE;
        case 3: return YutResult::GEOL;
        default: return YutResult::YUT;
    }
}

ResultOdds ExpectedOdds(const GameConfig& config, const std::vector<std::pair<int, double>>& gaugeWeights) {
    double total = 0;
    double nak = 0;
    for (const auto& [gauge, weight] : gaugeWeights) {
        total += weight;
        nak += weight * config.NakProbability(gauge);
    }
    // Weights that sum to zero, or an empty list, fall back to the centre gauge and avoid a
    // division by zero.
    nak = total > 0 ? nak / total : config.NakProbability(config.gaugeCentre);
    const double p = config.flatProbability;
    const double q = 1 - p;
    const double counted = 1 - nak;
    ResultOdds odds{};
    odds[ResultSlot(YutResult::NAK)] = nak;
    odds[ResultSlot(YutResult::MO)] = counted * std::pow(q, 4);
    // One given stick flat has chance p*q^3, 0.0384 at p = 0.6; the marked stick takes one such
    // share and do the other three.
    odds[ResultSlot(YutResult::BACK_DO)] = counted * p * std::pow(q, 3);
    odds[ResultSlot(YutResult::DO)] = counted * 3 * p * std::pow(q, 3);
    odds[ResultSlot(YutResult::GAE)] = counted * 6 * p * p * q * q;
    odds[ResultSlot(YutResult::GEOL)] = counted * 4 * std::pow(p, 3) * q;
    odds[ResultSlot(YutResult::YUT)] = counted * std::pow(p, 4);
    return odds;
}

}  // namespace yut::server
