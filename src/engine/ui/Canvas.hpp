#pragma once
// The root of a UI: a screen-space overlay drawn over the world in canvas units. Each frame the
// UI system sizes the canvas's rectangle to the screen divided by the scale of its CanvasScaler
// (1 without one), with the pivot and origin at the screen's bottom-left corner, so a parentless
// canvas's world space is screen pixels. Canvases draw by `sortingOrder` (higher on top), equal
// orders in the order they were enabled; inside one, later siblings draw over earlier ones and
// children over their parent.
//
//   Object& root = runtime.CreateObject("Canvas", nullptr, engine::TransformKind::Rect);
//   root.AddComponent<engine::Canvas>()->sortingOrder = 1;
//   root.AddComponent<engine::CanvasScaler>();               // 1280×720 reference
//
// A canvas under another canvas adds nothing of its own: its content draws as part of the outer one.
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    // The scale applied at the last layout (canvas units to pixels).
    float scaleFactor() const { return scaleFactor_; }
    float referencePixelsPerUnit() const;
    // True when no ancestor has a canvas.
    bool isRootCanvas() const;
    // The outermost canvas this one belongs to (itself when it is a root).
    Canvas* rootCanvas();
    // The root canvas that `object` is drawn under, or nullptr.
    static Canvas* Of(const Object& object);

    // Sizes the rectangle for a screen of this size; a no-op when neither it nor the scale changed.
    void LayOut(glm::vec2 screen);
    // World space to screen pixels (bottom-left origin) for what this canvas draws.
    glm::mat4 WorldToScreen() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
    glm::vec2 laidOutScreen_{-1.0f};
};

}  // namespace engine
