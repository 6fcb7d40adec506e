#pragma once
// The authored pictures the panel widgets show, looked up by the codes a member or unit carries.
// The game's data manager implements it over its tables and is the runtime's service of it while
// it lives; a widget finds it with engine::CurrentServices().Find<IWidgetArt>(). A lookup gives nullptr when the table
// has no entry for the code or the entry has no picture; the widget then falls back to the default.
#include <cstdint>

#include "engine/render/Sprite.hpp"

namespace yut {

class IWidgetArt {
public:
    virtual ~IWidgetArt() = default;

    // The thumbnail of job `jobCode` in the colour of seat `seat` (0-3).
    virtual engine::SpritePtr JobThumbnail(int jobCode, int seat) const = 0;
    // The icon of a 1-based tier.
    virtual engine::SpritePtr TierIcon(int tier) const = 0;
    // The badge of `code` in badge range 1, 2 or 3.
    virtual engine::SpritePtr CollectionImage(int range, std::int64_t code) const = 0;
    virtual engine::SpritePtr CollectionDefault() const = 0;
    // The badge shown for the code 4096 in Japanese.
    virtual engine::SpritePtr CollectionPatriot() const = 0;
    virtual engine::SpritePtr FrameImage(std::int32_t code) const = 0;
    virtual engine::SpritePtr FrameDefault() const = 0;
    virtual engine::SpritePtr NametagImage(std::int64_t code) const = 0;
    virtual engine::SpritePtr NametagDefault() const = 0;
};

}  // namespace yut
