/*
 * Keeps the enabled canvases in registration order and walks the root ones to lay them out, gather
 * their graphics bottom first and have each graphic write its mesh into a draw list.
 * CollectGraphics sorts the roots and Visit descends each tree, filling one entry per graphic with
 * its matrix, alpha and order. CollectDrawItems lays out before it collects, since the entries
 * hold matrices taken from the laid-out transforms. Screen points have their origin at the bottom
 * left, and only ScreenRectOf turns them to top left.
 */
#include "engine/ui/UiSystem.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScreenSize.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiOverlay.hpp"

namespace engine {

// The overlay exists even without an owner, but then no hook runs it. The hook's lambda uses
// `this` and the overlay; the handle is declared after the overlay, so it is destroyed first.
UiSystem::UiSystem(Runtime* owner) : overlay_(std::make_unique<UiOverlay>(*this)) {
    if (owner) {
        layoutHook_ = owner->AddHook(FramePhase::Layout, [this] {
            // Follow comes first because it updates the screen size that LayOut reads.
            overlay_->Follow();
            LayOut();
        });
    }
}

// Defined here, where UiOverlay is complete, as the unique_ptr needs for deleting it.
UiSystem::~UiSystem() = default;

void UiSystem::Register(Canvas& canvas) {
    for (const auto& c : canvases_) {
        // Registering twice keeps the first place in the order.
        if (c.get() == &canvas) return;
    }
    canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    // Also drops references whose canvas has gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UiSystem::LayOut() {
    const glm::vec2 screen = ScreenSize::Current();
    for (const auto& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvas->LayOut(screen);
    }
}

void UiSystem::Visit(Object& object, Canvas& canvas, CanvasGroup::Effect effect,
                     std::vector<UiGraphicEntry>& out) const {
    // The object's own flag is enough: the walk stops at an inactive parent, so nothing below it
    // is reached.
    if (!object.activeSelf() || object.isBeingDestroyed()) return;
    // The effect is passed by value, so a group's change reaches this object and its children but
    // not its siblings.
    effect = CanvasGroup::Apply(object, effect);
    bool haveMatrix = false;
    glm::mat4 localToScreen{1.0f};
    for (const auto& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || graphic->IsDestroyed() || !graphic->enabled()) continue;
        // Computed at the first enabled graphic and reused for the object's others, so objects
        // without graphics cost no matrix product.
        if (!haveMatrix) {
            localToScreen = canvas.WorldToScreen() * object.transform().localToWorldMatrix();
            haveMatrix = true;
        }
        UiGraphicEntry entry;
        entry.graphic = graphic;
        entry.canvas = &canvas;
        entry.context.localToScreen = localToScreen;
        entry.context.screenHeight = screenHeight_;
        entry.context.scaleFactor = canvas.scaleFactor();
        entry.context.alpha = effect.alpha;
        entry.context.sortingOrder = canvas.sortingOrder;
        entry.blocksRaycasts = effect.blocksRaycasts;
        out.push_back(entry);
    }
    for (Object* child : object.children()) Visit(*child, canvas, effect, out);
}

void UiSystem::CollectGraphics(std::vector<UiGraphicEntry>& out) {
    out.clear();
    roots_.clear();
    // Set before the walk because Visit copies it into each entry.
    screenHeight_ = ScreenSize::Current().y;
    for (const auto& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas() ||
            !canvas->gameObject().rectTransform())
            continue;
        // Insertion keeps equal orders in the order they were enabled (and, unlike a stable
        // sort, needs no buffer).
        auto at = roots_.end();
        while (at != roots_.begin() && (*(at - 1))->sortingOrder > canvas->sortingOrder) --at;
        roots_.insert(at, canvas);
    }
    for (Canvas* canvas : roots_) {
        // Groups above the canvas still count (a faded screen root).
        Object* parent = canvas->gameObject().parent();
        const CanvasGroup::Effect inherited = parent ? CanvasGroup::EffectOn(*parent) : CanvasGroup::Effect{};
        Visit(canvas->gameObject(), *canvas, inherited, out);
    }
}

void UiSystem::CollectDrawItems(UiDrawList& list) {
    const glm::vec2 screen = ScreenSize::Current();
    list.Reset(static_cast<int>(screen.x), static_cast<int>(screen.y));
    LayOut();
    CollectGraphics(drawScratch_);
    for (const UiGraphicEntry& entry : drawScratch_) entry.graphic->PopulateMesh(list, entry.context);
}

std::optional<Rect> UiSystem::ScreenRectOf(const RectTransform& rect) {
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    if (!canvas) return std::nullopt;
    const glm::mat4 toScreen = canvas->WorldToScreen();
    const float height = ScreenSize::Current().y;
    // Starts inside out, so the first corner sets both bounds. All corners are needed because a
    // rotated rectangle can have its extremes at any of them.
    glm::vec2 low{INFINITY}, high{-INFINITY};
    for (const glm::vec3& corner : rect.GetWorldCorners()) {
        const glm::vec4 p = toScreen * glm::vec4(corner, 1.0f);
        // Flips y: on a screen 1080 high, a corner at y 1000 from the bottom lands at 80 from the
        // top.
        low = glm::min(low, glm::vec2(p.x, height - p.y));
        high = glm::max(high, glm::vec2(p.x, height - p.y));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

bool UiSystem::ScreenToLocal(const RectTransform& rect, glm::vec2 screenPoint, glm::vec2& local) {
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    if (!canvas) return false;
    const glm::mat4 toScreen = canvas->WorldToScreen() * rect.localToWorldMatrix();
    // The rectangle's plane (z = 0) seen straight on: solve the 2D part.
    const glm::mat2 linear{glm::vec2(toScreen[0]), glm::vec2(toScreen[1])};
    // A zero scale on either axis makes the determinant 0 and leaves no inverse; `local` is then
    // untouched.
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-9f) return false;
    // Takes off the translation, then undoes scale and rotation: with scale 2 and translation
    // (100, 50), the point (140, 90) gives (20, 20).
    local = glm::inverse(linear) * (screenPoint - glm::vec2(toScreen[3]));
    return true;
}

}  // namespace engine
