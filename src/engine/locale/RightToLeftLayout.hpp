#pragma once
// Lays out everything below its object mirrored left to right while the language reads right to
// left: a table's first column (the player) moves to the right edge and the others follow it
// leftwards, and texts aligned to one side align to the other. Pictures themselves are not
// flipped. Switching the language back lays them out as authored again.
//
//   { "component": "RightToLeftLayout" }   // on a result row, or a row of column headers
#include "engine/core/Component.hpp"

namespace engine {

class Object;

class RightToLeftLayout : public Component {
public:
    void Awake() override { Follow(); }
    void Update() override { Follow(); }

    bool mirrored() const { return mirrored_; }

    // Mirrors every rectangle and text below `root` inside its parent (its own rectangle stays).
    static void MirrorBelow(Object& root);

private:
    void Follow();

    bool mirrored_ = false;
};

}  // namespace engine
