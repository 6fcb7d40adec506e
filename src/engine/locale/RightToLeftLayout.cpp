/*
 * Compares the language's direction with mirrored_ on Awake and on each Update, and flips the
 * subtree only when the two differ. Mirroring is its own inverse, so the same pass also restores
 * the layout.
 */
#include "engine/locale/RightToLeftLayout.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

// Relies on the left and right anchors of one row lying two apart in the enum, left being the
// lower.
TextAnchor Mirrored(TextAnchor anchor) {
    switch (HorizontalOf(anchor)) {
        case HorizontalAlignment::Left: return static_cast<TextAnchor>(static_cast<int>(anchor) + 2);
        case HorizontalAlignment::Right: return static_cast<TextAnchor>(static_cast<int>(anchor) - 2);
        case HorizontalAlignment::Center: return anchor;
    }
    return anchor;
}

void MirrorOne(Object& object) {
    if (RectTransform* rect = object.rectTransform()) {
        // Old values are read before any setter runs, because each new edge comes from the
        // opposite old one: 0 to 0.25 becomes 0.75 to 1.
        const glm::vec2 min = rect->anchorMin(), max = rect->anchorMax(), pivot = rect->pivot();
        const glm::vec2 at = rect->anchoredPosition();
        rect->SetAnchorMin({1.0f - max.x, min.y});
        rect->SetAnchorMax({1.0f - min.x, max.y});
        rect->SetPivot({1.0f - pivot.x, pivot.y});
        rect->SetAnchoredPosition({-at.x, at.y});
    }
    for (Text* text : object.GetComponents<Text>()) text->alignment = Mirrored(text->alignment);
}

}  // namespace

void RightToLeftLayout::MirrorBelow(Object& root) {
    for (Object* child : root.children()) {
        MirrorOne(*child);
        MirrorBelow(*child);
    }
}

void RightToLeftLayout::Follow() {
    const bool wanted = Localization::IsCurrentRightToLeft();
    // Without this check each Update would flip the layout back.
    if (wanted == mirrored_) return;
    MirrorBelow(gameObject());
    mirrored_ = wanted;
}

}  // namespace engine

YUT_COMPONENT(engine::RightToLeftLayout);
