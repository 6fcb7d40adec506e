/*
 * Subscribes once to a per-frame reading of the keyboard's height and moves its own rectangle when
 * that changes.
 */
#include "screens/KeyboardTrackingArea.hpp"

#include "engine/core/Object.hpp"
#include "engine/reactive/Observable.hpp"
#include "engine/ui/OnScreenKeyboard.hpp"

namespace yut {

void KeyboardTrackingArea::Start() {
    rectTransform = gameObject().rectTransform();
    engine::Observable<>::EveryUpdate()
        .Select([](long) { return engine::OnScreenKeyboard::Area().height; })
        .DistinctUntilChanged()
        .Subscribe([this](float height) {
            // A height of 300 gives (0, 300); a hidden keyboard gives (0, 0).
            if (rectTransform != nullptr) rectTransform->SetAnchoredPosition({0, height});
        })
        .AddTo(*this);
}

}  // namespace yut
