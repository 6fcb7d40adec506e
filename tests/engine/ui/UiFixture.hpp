#pragma once
// A runtime with a 1280×720 screen, simulated input, the recording text renderer, and helpers that
// build canvases and rectangles placed in their parent's units from its bottom-left corner.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RecordingTextRenderer.hpp"
#include "engine/ui/ScreenSize.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        runtime.services().Get<ScreenSize>().Set(1280, 720);
        auto recorder = std::make_shared<RecordingTextRenderer>();
        text = recorder.get();
        runtime.services().Install<ITextRenderer>(std::shared_ptr<ITextRenderer>(std::move(recorder)));
    }

    Object& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Object& object = runtime.CreateObject(name, nullptr, TransformKind::Rect);
        object.AddComponent<Canvas>()->sortingOrder = sortingOrder;
        object.AddComponent<CanvasScaler>();
        return object;
    }

    // A rectangle at `r` (x, y from the parent's bottom-left corner, in the parent's units).
    Object& MakeRect(Object& parent, const std::string& name, Rect r) {
        Object& object = runtime.CreateObject(name, &parent, TransformKind::Rect);
        RectTransform& rect = *object.rectTransform();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({r.width, r.height});
        rect.SetAnchoredPosition({r.x, r.y});
        return object;
    }

    template <class G>
    G* Make(Object& parent, const std::string& name, Rect r) {
        return MakeRect(parent, name, r).AddComponent<G>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(1.0 / 60);
    }

    // A finger down and up at a screen point (bottom-left origin), one frame each.
    void Tap(glm::vec2 at, int finger = 0) {
        input.TouchBegin(finger, at);
        Step();
        input.TouchEnd(finger);
        Step();
    }

    UiSystem& ui() { return runtime.services().Get<UiSystem>(); }
    EventSystem& events() { return *EventSystem::current(); }

    UiDrawList& Collect() {
        ui().CollectDrawItems(drawn);
        return drawn;
    }

    Runtime runtime;
    SimulatedInput input{runtime};
    RecordingTextRenderer* text = nullptr;
    UiDrawList drawn;
};

}  // namespace engine::test
