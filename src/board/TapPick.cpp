/*
 * Answers the tap question once per frame and hands every later caller of that frame the same
 * stored result. ThisFrame finds the shared TapPick among the runtime's services and passes it the
 * frame count; For refills result_ only when that count differs from frame_. The reference
 * returned is to that one stored result, so its contents change when a later frame asks.
 */
#include "board/TapPick.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"

namespace yut {

const TapPick::Result& TapPick::ThisFrame() {
    engine::Runtime* runtime = engine::Runtime::Current();
    static const Result none;
    if (!runtime) return none;
    return runtime->services().Get<TapPick>().For(runtime->frameCount());
}

const TapPick::Result& TapPick::For(long frame) {
    if (frame == frame_) return result_;
    // The frame is marked and the result emptied before any early return, so a frame without a
    // touch is remembered too and an earlier hit cannot linger.
    frame_ = frame;
    result_ = {};
    if (engine::Input::touchCount() < 1) return result_;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return result_;
    result_.began = true;
    result_.position = touch.position;
    // A touch the UI took is hidden from the world (there is no UI without an event system).
    const auto* ui = engine::Runtime::Current()->services().Find<engine::EventSystem>();
    if (ui && ui->IsPointerOverGameObject(touch.fingerId)) return result_;
    if (const auto ray = MainCameraRay(touch.position)) {
        engine::RaycastHit hit;
        constexpr int kPickedLayers = engine::Physics::kDefaultRaycastLayers & ~(1 << kSticksLayer);
        if (engine::Physics::Raycast(*ray, hit, engine::Physics::kInfinity, kPickedLayers)) result_.hit = hit.object;
    }
    return result_;
}

std::optional<engine::Ray> TapPick::MainCameraRay(glm::vec2 screenPoint) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(screenPoint);
}

}  // namespace yut
