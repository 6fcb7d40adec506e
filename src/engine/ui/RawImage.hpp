#pragma once
// A whole texture (or the part `uvRect` picks) drawn in the rectangle, tinted by the colour: full
// screen fades and downloaded pictures. Without a texture it is a flat rectangle of its colour.
//
//   auto* fade = obj.AddComponent<engine::RawImage>();
//   fade->color = {0, 0, 0, 1};
//   fade->uvRect = {0, 0, 0.5f, 1};   // the left half of the texture
#include "engine/render/Texture.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class RawImage : public Graphic {
public:
    TexturePtr texture;
    // The area of the texture shown, as fractions from its bottom-left corner.
    Rect uvRect{0, 0, 1, 1};

    void PopulateMesh(UiDrawList& list, const UiDrawContext& context) override;
};

}  // namespace engine
