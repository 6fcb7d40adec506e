#pragma once
// The area the platform's on-screen keyboard covers, in screen pixels (bottom-left origin). A
// desktop has none, so the area stays empty there; a phone host (or a test) reports it while the
// keyboard shows, and chat areas move up by its height.
//
//   auto& keyboard = engine::Service<engine::OnScreenKeyboard>();
//   keyboard.area = {0, 0, 1280, 600};    // shown
//   keyboard.area = {};                   // hidden
//   float lift = engine::OnScreenKeyboard::Area().height;
#include "engine/core/RectTransform.hpp"

namespace engine {

class OnScreenKeyboard {
public:
    Rect area{};

    // The running runtime's keyboard area (empty outside a runtime).
    static Rect Area();
};

}  // namespace engine
