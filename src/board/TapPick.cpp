#include "board/TapPick.hpp"

#include "engine/core/CameraMath.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"

namespace yut {

namespace {

constexpr const char* kMainCameraTag = "MainCamera";
// The screen the game is laid out for; the main camera draws all of it.
constexpr glm::vec2 kScreenSize{1280.0f, 720.0f};

engine::Object* FindMainCamera() {
    for (engine::Component* component : engine::FindObjectsOfType<engine::Component>()) {
        engine::Object& object = component->gameObject();
        if (object.CompareTag(kMainCameraTag)) return &object;
    }
    return nullptr;
}

}  // namespace

const TapPick::Result& TapPick::ThisFrame() {
    engine::Runtime* runtime = engine::Runtime::Current();
    static const Result none;
    if (!runtime) return none;
    return runtime->services().Get<TapPick>().For(runtime->frameCount());
}

const TapPick::Result& TapPick::For(long frame) {
    if (frame == frame_) return result_;
    frame_ = frame;
    result_ = {};
    if (engine::Input::touchCount() < 1) return result_;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return result_;
    result_.began = true;
    result_.position = touch.position;
    if (const auto ray = MainCameraRay(touch.position)) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(*ray, hit)) result_.hit = hit.object;
    }
    return result_;
}

std::optional<engine::Ray> TapPick::MainCameraRay(glm::vec2 screenPoint) {
    engine::Object* camera = FindMainCamera();
    if (!camera) return std::nullopt;
    const engine::CameraProjection lens;
    return engine::ScreenPointToRay(camera->transform().localToWorldMatrix(), lens, kScreenSize, screenPoint);
}

}  // namespace yut
