#pragma once
// Draws a sprite in the world: a quad in its object's local x-y plane, sprite->size() world units
// large, with the sprite's pivot on the object's origin, tinted with `color` (× the material's).
//
//   auto* place = object.AddComponent<engine::SpriteRenderer>();
//   place->sprite = placeSprite;
//   place->sortingLayerName = "Board";
//   place->SetColor({1, 1, 1, 0.5f});          // what colour tweens drive
#include <array>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/WorldBounds.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class SpriteRenderer : public Renderer, public IColorTarget, public IWorldBounds {
public:
    SpritePtr sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    // Cuts the quad into this many rows and columns. Pictures are mapped linearly across each
    // triangle on screen, so a large sprite seen in perspective (a board lying on a table) needs a
    // fine grid to keep its content where it belongs; 1 draws the plain two triangles.
    int subdivisions = 1;

    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }

    void Render(RenderContext& context) override;
    void AppendWorldCorners(std::vector<glm::vec3>& out) override;

private:
    // The quad's corners in world space: bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec3, 4> Corners() const;
};

}  // namespace engine
