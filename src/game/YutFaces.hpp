#pragma once
// Which face each of the four sticks shows for a throw result (Back is the counted face), and
// whether a stick falls out of the throw: only for NAK, stick 3. A value outside the enumeration
// is thrown like NAK.
//
//   const auto faces = yut::YutFaces::For(YutResult::GAE);  // Back, Back, Front, Front
//   for (int i = 0; i < 4; ++i) yuts[i]->ThrowYut(faces.faces[i], faces.isFall[i]);
#include <array>

#include "wire/GameEnums.hpp"

namespace yut {

struct YutFaces {
    std::array<YutType, 4> faces{};
    std::array<bool, 4> isFall{};

    static YutFaces For(YutResult result);
};

}  // namespace yut
