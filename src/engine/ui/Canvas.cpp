/*
 * Ties a canvas to the screen: enabling registers it with the UI system, and LayOut then sizes its
 * rectangle and stores the screen and scale used. WorldToScreen reads that stored scale, so it
 * matches the current screen only once LayOut has run for it. Root lookups walk the parent chain
 * afresh on each call, so they follow reparenting without any cached state.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

float Canvas::referencePixelsPerUnit() const {
    const auto* scaler = gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100.0f;
}

bool Canvas::isRootCanvas() const {
    for (const Object* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

// The walk goes on past the first canvas it meets, since the last one found on the way up is the
// outermost.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Object* o = gameObject().parent(); o; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    }
    return root;
}

Canvas* Canvas::Of(const Object& object) {
    Canvas* root = nullptr;
    for (const Object* o = &object; o; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    }
    return root;
}

void Canvas::Awake() {
    if (!gameObject().rectTransform()) {
        Log::Error("Canvas on '" + gameObject().name + "' needs a UI object (TransformKind::Rect); it draws nothing");
    }
}

void Canvas::OnEnable() {
    runtime().services().Get<UiSystem>().Register(*this);
    runtime().services().Get<EventSystem>();
    // No real screen has a negative size, so the next LayOut can't take its early return and lays
    // out afresh.
    laidOutScreen_ = glm::vec2(-1.0f);
}

void Canvas::OnDisable() {
    if (auto* ui = runtime().services().Find<UiSystem>()) ui->Unregister(*this);
}

void Canvas::LayOut(glm::vec2 screen) {
    RectTransform* rect = gameObject().rectTransform();
    if (!rect) return;
    const auto* scaler = gameObject().GetComponent<CanvasScaler>();
    const float scale = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
    // Comparing sizeDelta as well catches a rectangle that other code resized while screen and
    // scale stayed the same.
    if (screen == laidOutScreen_ && scale == scaleFactor_ && rect->sizeDelta() == screen / scale) return;
    laidOutScreen_ = screen;
    scaleFactor_ = scale;
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    // Size and scale cancel out: a 1920×1080 screen at scale 1.5 gives 1280×720 units, which the
    // local scale below turns back into 1920×1080 pixels.
    rect->SetSizeDelta(screen / scale);
    rect->SetAnchoredPosition({0, 0});
    rect->SetLocalRotation(glm::quat(1, 0, 0, 0));
    rect->SetLocalScale({scale, scale, scale});
}

glm::mat4 Canvas::WorldToScreen() const {
    // The canvas's own frame, scaled to pixels: a canvas under a moved parent still fills the screen.
    const glm::mat4 canvasLocalToScreen = glm::mat4(glm::vec4(scaleFactor_, 0, 0, 0), glm::vec4(0, scaleFactor_, 0, 0),
                                                    glm::vec4(0, 0, scaleFactor_, 0), glm::vec4(0, 0, 0, 1));
    return canvasLocalToScreen * gameObject().transform().worldToLocalMatrix();
}

}  // namespace engine
