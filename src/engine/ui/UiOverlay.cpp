/*
 * Hooks the UI into the render system and turns its draw list into shaded submissions. Follow
 * attaches to the current render system and copies its screen size; the hook then runs Draw, which
 * collects the items and hands them to Append. The list and the scratch vertices are kept between
 * frames to reuse their storage.
 */
#include "engine/ui/UiOverlay.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Shading.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScreenSize.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void UiOverlay::Follow() {
    Runtime* runtime = Runtime::Current();
    RenderSystem* render = runtime ? runtime->services().Find<RenderSystem>() : nullptr;
    if (render == nullptr) return;
    // A replaced render system dropped its overlays, and with them this handle's hook.
    if (render != renderer_ || !handle_) {
        // The callback holds this object's address, which is why the class cannot be copied.
        handle_ = render->AddOverlay(kOrder, [this](RenderFrame& frame) { Draw(frame); });
        renderer_ = render;
    }
    ScreenSize& screen = runtime->services().Get<ScreenSize>();
    // Comparing first means that Set runs only when the size differs.
    if (screen.width != render->screenWidth() || screen.height != render->screenHeight()) {
        screen.Set(render->screenWidth(), render->screenHeight());
    }
}

void UiOverlay::Draw(RenderFrame& frame) {
    ui_->CollectDrawItems(list_);
    Append(list_, frame, scratch_);
}

void UiOverlay::Append(const UiDrawList& list, RenderFrame& frame, std::vector<DrawVertex>& scratch) {
    for (const UiDrawItem& item : list.items()) {
        // A text the renderer gave no picture (the recording text renderer) shows nothing.
        if (item.kind == UiDrawKind::Text && !item.texture) continue;
        // One buffer serves every item in turn; the indices fit it unchanged because they count
        // from the item's first vertex.
        scratch.clear();
        for (const UiVertex& v : list.VerticesOf(item)) scratch.push_back({v.position, Color32::From(v.color), v.uv});
        const std::string_view source =
            item.graphic ? std::string_view(item.graphic->gameObject().name) : std::string_view("UI");
        SubmitShaded(frame, item.material, item.texture, scratch, list.IndicesOf(item), std::nullopt, source,
                     item.picture);
    }
}

}  // namespace engine
