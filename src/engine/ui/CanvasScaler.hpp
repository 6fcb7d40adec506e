#pragma once
// How a canvas's units relate to screen pixels. With ScaleWithScreenSize (the default) the layout
// is authored for `referenceResolution` and scaled to the screen: MatchWidthOrHeight blends the
// width and height ratios logarithmically by `matchWidthOrHeight` (0 follows the width, 1 the
// height), Expand takes the smaller ratio (the whole reference area stays on screen), Shrink the
// larger. ConstantPixelSize uses `scaleFactor` as it is.
//
//   auto* scaler = canvasObject.AddComponent<engine::CanvasScaler>();
//   scaler->ScaleFor({1920, 1080});   // 1.5 for the 1280×720 reference
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize
    glm::vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    // Sprite pixels per canvas unit at a sprite's own pixels-per-unit of this value (native sizes).
    float referencePixelsPerUnit = 100;

    // The scale for a screen of this size in pixels; 1 for an empty screen or reference.
    float ScaleFor(glm::vec2 screen) const;
};

}  // namespace engine
