#pragma once
// The event game's enumerations, all 32-bit ints.
//
// YutType is the face of a yut stick; the stick component names it as Yut::YutType through an alias
// (`using YutType = yut::YutType;`), since the component itself lives with the engine-side game code
// and this library must not depend on it.
#include <cstdint>

namespace yut {

// The outcome of a throw; arrives as the 64-bit value of a throw-result element, read as 32 bits.
enum class YutResult : int32_t { BACK_DO = -1, NAK = 0, DO = 1, GAE = 2, GEOL = 3, YUT = 4, MO = 5 };

// Game indices 0 and 2 play for Cow, 1 and 3 for Rat.
enum class Team : int32_t { Cow = 0, Rat = 1 };

// The piece colour of game indices 0..3.
enum class CharacterColor : int32_t { Black = 0, Gray = 1, Yellow = 2, White = 3 };

enum class YutType : int32_t { Front = 0, Back = 1 };

constexpr Team TeamOf(int32_t gameIndex) { return gameIndex % 2 == 0 ? Team::Cow : Team::Rat; }
constexpr CharacterColor ColorOf(int32_t gameIndex) { return static_cast<CharacterColor>(gameIndex); }
constexpr bool ArePartners(int32_t a, int32_t b) { return a - b == 2 || b - a == 2; }

}  // namespace yut
