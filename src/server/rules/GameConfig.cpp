/*
 * Turns a gauge into a nak risk, linear in its distance from the centre.
 */
#include "server/rules/GameConfig.hpp"

#include <algorithm>
#include <cstdlib>

namespace yut::server {

double GameConfig::NakProbability(int gauge) const {
    const int g = std::clamp(gauge, 0, gaugeMax);
    // Using the longer side keeps off within 1; by default gauge 75 gives 0.125.
    const int span = std::max(gaugeCentre, gaugeMax - gaugeCentre);
    if (span <= 0) return nakAtCentre;
    const double off = static_cast<double>(std::abs(g - gaugeCentre)) / span;
    return nakAtCentre + (nakAtEnds - nakAtCentre) * off;
}

}  // namespace yut::server
