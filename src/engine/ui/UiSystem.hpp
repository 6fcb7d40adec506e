#pragma once
// The runtime's UI: the enabled canvases, their layout against the screen, and the walk that puts
// their graphics in drawing order, which drawing and hit testing share. It is a service made by
// the first canvas; it lays the canvases out in the frame's Layout phase (after LateUpdate), and
// its overlay (UiOverlay.hpp) copies the UI's triangles into the rendered frame after the world's
// cameras have drawn, with the screen size taken from the renderer.
//
//   engine::UiDrawList list;
//   runtime.services().Get<engine::UiSystem>().CollectDrawItems(list);
//
// Drawing order: canvases by sorting order (equal orders in the order they were enabled); within
// a canvas, depth first: an object's graphics (in component order) before its children, children
// in sibling order. Inactive objects, disabled graphics and disabled canvases draw nothing.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/HookHandle.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

class Canvas;
class Graphic;
class Object;
class UiDrawList;
class Runtime;
class UiOverlay;

struct UiGraphicEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    UiDrawContext context;
    bool blocksRaycasts = true;
};

class UiSystem {
public:
    // Lays out at `owner`'s Layout phase; with nullptr only when asked.
    explicit UiSystem(Runtime* owner);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // Sizes every root canvas to the screen (cheap when nothing changed).
    void LayOut();
    // Visible graphics of all canvases, bottom first.
    void CollectGraphics(std::vector<UiGraphicEntry>& out);
    // This frame's UI triangles, bottom first, for the current screen size.
    void CollectDrawItems(UiDrawList& list);

    // The on-screen bounds of a UI rectangle in window pixels (top-left origin), or nothing when
    // it is not under a canvas.
    static std::optional<Rect> ScreenRectOf(const RectTransform& rect);
    // A screen point (bottom-left origin) in the rectangle's local units; false when it is not
    // under a canvas or is flattened to nothing.
    static bool ScreenToLocal(const RectTransform& rect, glm::vec2 screenPoint, glm::vec2& local);

private:
    void Visit(Object& object, Canvas& canvas, CanvasGroup::Effect effect, std::vector<UiGraphicEntry>& out) const;

    std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
    std::vector<Canvas*> roots_;         // scratch: this walk's root canvases, sorted
    std::vector<UiGraphicEntry> drawScratch_;
    float screenHeight_ = 0;
    std::unique_ptr<UiOverlay> overlay_;
    HookHandle layoutHook_;
};

}  // namespace engine
