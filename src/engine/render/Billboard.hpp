#pragma once
// Keeps its object square to a camera's view: every frame, after the tweens and animations and
// before drawing, the object's world rotation becomes the camera's, so a flat picture drawn in
// the object's x-y plane (a sprite, a skeleton) stands facing the viewer wherever the object
// moves or whatever it is parented to. Its position and scale are left alone, so a mirrored
// picture (x scale −1) stays mirrored.
//
//   piece.AddComponent<engine::Billboard>();   // faces the main camera
//
// Without a camera of its own and without a main camera the object keeps its rotation.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Camera;

class Billboard : public Component {
public:
    // The camera to face; empty: the main camera.
    Ref<Camera> camera;

    void LateUpdate() override;
};

}  // namespace engine
