#pragma once
// What the touch that began this frame points at in the world: the ray from the main camera
// through touch 0's screen position, cast with unlimited length, and the nearest collider's
// object. Places and pieces each ask every frame and compare the hit object's name with their
// own; the cast is made once per frame and shared, which gives each of them what a cast of its
// own would (nothing they do on a tap changes the colliders the others are tested against).
//
//   const yut::TapPick::Result& tap = yut::TapPick::ThisFrame();
//   if (tap.began && tap.hit && tap.hit->name == gameObject().name) OnClick();
//
// A tap counts only in the frame touch 0 begins, however long it is held; a touch that begins on
// a UI graphic that takes the pointer hits nothing in the world. The sticks are not picked: they
// tumble over the board and lie there for a while, and a tap goes through them to the place or
// piece under.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Ray.hpp"
#include "engine/core/Ref.hpp"

namespace yut {

class TapPick {
public:
    struct Result {
        bool began = false;               // at least one touch is down and touch 0 began this frame
        glm::vec2 position{0.0f};         // touch 0's screen position, pixels from the bottom left
        engine::Ref<engine::Object> hit;  // the nearest collider's object, or empty
    };

    // The game scene's layer of the sticks.
    static constexpr int kSticksLayer = 9;

    // This frame's result for the running runtime (a runtime service, cast on first use).
    static const Result& ThisFrame();

    // The ray from the main camera (the active camera tagged "MainCamera") through a screen
    // point; none without a main camera.
    static std::optional<engine::Ray> MainCameraRay(glm::vec2 screenPoint);

private:
    const Result& For(long frame);

    long frame_ = -1;
    Result result_;
};

}  // namespace yut
