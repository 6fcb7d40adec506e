#pragma once
// Making tweens on the running runtime's tween service. Every tween starts by itself, takes its
// start value when it starts (after its delay) and uses out-quad unless told otherwise.
//
//   Tweens::Move(piece.transform(), target, 0.2).SetEase(Ease::InOutBack);
//   Tweens::Path(piece.transform(), {arc, target}, 0.2, PathType::CatmullRom, PathMode::Sidescroller2D, 10);
//   Tweens::Scale(place.transform(), 1.586f, 0.1).SetEase(Ease::InOutBounce);
//   Tweens::Color(glow, {1, 1, 1, 0.5f}, 0.75).SetLoops(-1, LoopType::Yoyo);
//   Tweens::AnchorPositionX(*panel.rectTransform(), 0, 0.2);
//   Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.0).SetTarget(*this);
//   Tweens::Kill(glow);                         // every tween on it, without completing
//
// Transform tweens die with the transform's object, colour tweens with the colour target when it
// is a scene component or object; anything else dies with what SetLink / SetTarget name.
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace engine {

class IColorTarget;
class Object;
class RectTransform;
class Transform;

class Tweens {
public:
    static TweenHandle Move(Transform& transform, glm::vec3 to, double duration);
    static TweenHandle MoveLocal(Transform& transform, glm::vec3 to, double duration);
    // From the current position through `waypoints` (world space; PathLocal: local space).
    static TweenHandle Path(Transform& transform, std::span<const glm::vec3> waypoints, double duration,
                            PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
                            int subdivisions = 10);
    static TweenHandle Path(Transform& transform, std::initializer_list<glm::vec3> waypoints, double duration,
                            PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
                            int subdivisions = 10);
    static TweenHandle PathLocal(Transform& transform, std::span<const glm::vec3> waypoints, double duration,
                                 PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
                                 int subdivisions = 10);
    static TweenHandle Scale(Transform& transform, glm::vec3 to, double duration);
    static TweenHandle Scale(Transform& transform, float uniform, double duration);
    static TweenHandle AnchorPosition(RectTransform& rect, glm::vec2 to, double duration);
    // Only x; y stays free for layout or other tweens.
    static TweenHandle AnchorPositionX(RectTransform& rect, float to, double duration);
    static TweenHandle Color(IColorTarget& target, glm::vec4 to, double duration);
    static TweenHandle Fade(IColorTarget& target, float alpha, double duration);

    // Any value through a getter and a setter.
    template <class Get, class Set>
    static TweenHandle To(Get get, Set set, float to, double duration) {
        return Custom(
            1, [get] { return glm::vec4(get(), 0, 0, 0); }, [set](const glm::vec4& v) { set(v.x); },
            glm::vec4(to, 0, 0, 0), duration);
    }
    template <class Get, class Set>
    static TweenHandle To(Get get, Set set, glm::vec2 to, double duration) {
        return Custom(
            2, [get] { return glm::vec4(get(), 0, 0); }, [set](const glm::vec4& v) { set(glm::vec2(v)); },
            glm::vec4(to, 0, 0), duration);
    }
    template <class Get, class Set>
    static TweenHandle To(Get get, Set set, glm::vec3 to, double duration) {
        return Custom(
            3, [get] { return glm::vec4(get(), 0); }, [set](const glm::vec4& v) { set(glm::vec3(v)); },
            glm::vec4(to, 0), duration);
    }
    template <class Get, class Set>
    static TweenHandle To(Get get, Set set, glm::vec4 to, double duration) {
        return Custom(
            4, [get] { return glm::vec4(get()); }, [set](const glm::vec4& v) { set(v); }, to, duration);
    }
    static TweenHandle Custom(int dims, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                              glm::vec4 to, double duration);

    // A camera's field of view, for any camera type with fieldOfView() / SetFieldOfView(float)
    // or a public `fieldOfView` member. The tween dies with the camera component.
    template <class Camera>
    static TweenHandle FieldOfView(Camera& camera, float to, double duration) {
        TweenHandle handle;
        if constexpr (requires { camera.SetFieldOfView(to); }) {
            handle = To([&camera] { return static_cast<float>(camera.fieldOfView()); },
                        [&camera](float v) { camera.SetFieldOfView(v); }, to, duration);
        } else {
            handle = To([&camera] { return static_cast<float>(camera.fieldOfView); },
                        [&camera](float v) { camera.fieldOfView = v; }, to, duration);
        }
        handle.SetTarget(camera);
        return handle;
    }

    static Sequence CreateSequence();

    // Kills the running tweens (not those inside sequences) on a target, without completing them
    // unless asked; returns how many. An object counts as its transform too.
    static int Kill(const Object& object, bool complete = false);
    template <class T>
    static int Kill(const T& target, bool complete = false) {
        return KillKey(TweenTargetKey(&target), complete);
    }
    static int KillAll(bool complete = false);

private:
    static int KillKey(const void* key, bool complete);
};

}  // namespace engine
