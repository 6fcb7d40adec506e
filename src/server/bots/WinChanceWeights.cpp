// Written by tools/train_win_chance.cpp (40000 matches, normal against easy); refit with it after
// changing the features.
#include "server/bots/WinChance.hpp"

namespace yut::server {

const PositionValue::Features WIN_CHANCE_WEIGHTS{0.0295066, -0.300702, 0.67105,    0.286245, 0.109661,  0.319824,
                                                 -0.115181, 0.0757419, -0.0251307, 0.2059,   -0.0135665};

}  // namespace yut::server
