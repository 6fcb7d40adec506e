#pragma once
// The picture a piece shows while it carries others: "×N" for a stack of N units, in light
// lettering on a dark plate with a gold rim, drawn once per count for each runtime (a service).
//
//   engine::SpritePtr badge = engine::Service<yut::StackBadge>().Picture(3);   // "×3"
#include <map>

#include "engine/render/Sprite.hpp"

namespace yut {

class StackBadge {
public:
    static constexpr float kTextSize = 30.0f;  // pixels of the lettering

    // None when the runtime has no text rasterizer.
    engine::SpritePtr Picture(int count);

private:
    std::map<int, engine::SpritePtr> pictures_;
};

}  // namespace yut
