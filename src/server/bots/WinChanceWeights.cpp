// Written by tools/train_win_chance.cpp (40000 matches, normal against easy); refit with it after
// changing the features.
#include "server/bots/WinChance.hpp"

namespace yut::server {

const PositionValue::Features WIN_CHANCE_WEIGHTS{0.0271528, -0.297483, 0.669089,   0.304265, 0.113717,  0.305604,
                                                 -0.111235, 0.0723687, -0.0186924, 0.261512, -0.0329801};

}  // namespace yut::server
