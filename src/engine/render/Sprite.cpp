/*
 * Builds sprites and converts their pixel rectangle to texture coordinates. The short Create
 * passes a whole-texture rectangle to the full one, which checks its input, so a sprite from
 * either has a texture and a positive scale for uv() and size() to rely on.
 */
#include "engine/render/Sprite.hpp"

#include <stdexcept>

namespace engine {

std::shared_ptr<const Sprite> Sprite::Create(TexturePtr texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit,
                                             std::string name) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    // Written as a negation so that NaN, which fails the comparison, is rejected too.
    if (!(pixelsPerUnit > 0))
        throw std::invalid_argument("sprite pixels per unit must be positive, got " + std::to_string(pixelsPerUnit));
    auto sprite = std::make_shared<Sprite>();
    // Must come before the next line, which moves the texture pointer away.
    sprite->name_ = name.empty() ? texture->name() : std::move(name);
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::Create(TexturePtr texture) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole);
}

std::array<glm::vec2, 4> Sprite::uv() const {
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // For a 256 by 128 texture and the rectangle {0, 0, 128, 64}, u runs from 0 to 0.5 and v from
    // 0.5 (top) to 1 (bottom).
    const float u0 = w > 0 ? rect_.x / w : 0;
    const float u1 = w > 0 ? (rect_.x + rect_.width) / w : 1;
    // The rectangle counts rows from the bottom, texture coordinates from the top.
    const float vTop = h > 0 ? 1.0f - (rect_.y + rect_.height) / h : 0;
    const float vBottom = h > 0 ? 1.0f - rect_.y / h : 1;
    return {glm::vec2{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
}

}  // namespace engine
