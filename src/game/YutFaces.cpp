/*
 * Maps a throw result to four stick faces by a fixed table, from one back for DO to four for YUT.
 */
#include "game/YutFaces.hpp"

namespace yut {

namespace {
constexpr YutType F = YutType::Front;
constexpr YutType B = YutType::Back;
}  // namespace

YutFaces YutFaces::For(YutResult result) {
    switch (result) {
        case YutResult::DO: return {{B, F, F, F}, {}};
        case YutResult::GAE: return {{B, B, F, F}, {}};
        case YutResult::GEOL: return {{B, B, B, F}, {}};
        case YutResult::YUT: return {{B, B, B, B}, {}};
        case YutResult::MO: return {{F, F, F, F}, {}};
        // One back, as for DO, but on stick 3 instead of stick 0.
        case YutResult::BACK_DO: return {{F, F, F, B}, {}};
        case YutResult::NAK: break;
    }
    return {{F, F, F, F}, {false, false, false, true}};
}

}  // namespace yut
