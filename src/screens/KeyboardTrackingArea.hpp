#pragma once
// Keeps the chat input area above the on-screen keyboard: every frame it reads the keyboard's
// height (screen pixels, 0 while none shows) and, whenever the height changed, sets the area's
// anchored position to (0, height), unscaled.
#include "engine/core/Component.hpp"

namespace engine {
class RectTransform;
}

namespace yut {

class KeyboardTrackingArea : public engine::Component {
public:
    engine::RectTransform* rectTransform = nullptr;  // its own rectangle, found on the first frame

protected:
    void Start() override;
};

}  // namespace yut
