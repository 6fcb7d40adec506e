#pragma once
// A weak handle to one running tween: settings chain on it, and it goes stale (every call does
// nothing, IsActive() is false) once the tween was killed, completed with auto-kill, or died with
// its target, even after the tween's record was reused by another tween.
//
//   TweenHandle move = Tweens::Move(piece.transform(), place, 0.2)
//                          .SetEase(Ease::InOutBack)
//                          .OnComplete([this] { Arrive(); });
//   ...
//   move.Kill();            // stops where it is; OnComplete does not run
//
// Settings take effect when the tween starts (after its delay); set them in the same frame the
// tween was made. A tween runs on its own; to stop it with its owner, take the owned handle:
//
//   spin_ = Tweens::Rotate(...).SetLoops(-1).Owned();   // killed when spin_ is disposed or dropped
//   Tweens::Scale(...).Owned().AddTo(*this);             // killed when this component goes
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/OwnedHandle.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class TweenPool;

// The identity a target is known by for Tweens::Kill: the address of the whole object, whatever
// base class the caller holds it by.
template <class T>
const void* TweenTargetKey(const T* target) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(target);
    } else {
        return target;
    }
}

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(std::weak_ptr<TweenPool> pool, Tween& tween);

    // The live record, or nullptr; for the engine's own tween code.
    Tween* Get() const;
    bool IsActive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    // Time played after the delay, across loops.
    double Elapsed() const;
    // One loop (a sequence: its whole timeline).
    double Duration() const;
    std::int64_t CompletedLoops() const;

    TweenHandle& SetEase(Ease ease);
    // `loops` rounds (-1: for ever); Yoyo runs every second round backwards.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(double seconds);
    // Off: the tween stays after completing, to be rewound or restarted (authored animations).
    TweenHandle& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Starts from this value (of the tween's own kind; a number for a scale is uniform) instead of
    // the target's current one.
    TweenHandle& From(float value);
    TweenHandle& From(glm::vec2 value);
    TweenHandle& From(glm::vec3 value);
    TweenHandle& From(glm::vec4 value);
    // Path tweens: turn the object along the way.
    TweenHandle& SetOrientToPath(bool orient = true);

    // The tween also dies with `link` (a component or object it belongs to).
    template <class T>
    TweenHandle& SetLink(const T& link) {
        static_assert(std::is_base_of_v<Tracked, T>, "a tween links to a scene object or component");
        return SetLinkLife(link.lifeState());
    }
    // The target a getter/setter tween drives: it dies with it and Tweens::Kill(target) finds it.
    template <class T>
    TweenHandle& SetTarget(const T& target) {
        std::shared_ptr<const LifeState> life;
        if constexpr (std::is_base_of_v<Tracked, T>) life = target.lifeState();
        return SetTargetIdentity(TweenTargetKey(&target), std::move(life));
    }

    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnStepComplete(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnKill(std::function<void()> callback);

    void Play();
    void Pause();
    // Back to the start values, paused, with the delay to wait again.
    void Rewind();
    void Restart();
    // Jumps to the end and runs OnComplete (endless loops: the end of the running round).
    void Complete();
    void Kill(bool complete = false);
    // The owned handle of this tween: disposing it kills the tween (OnComplete does not run).
    OwnedHandle Owned() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_ && !a.pool_.owner_before(b.pool_) &&
               !b.pool_.owner_before(a.pool_);
    }

private:
    TweenHandle& SetLinkLife(std::shared_ptr<const LifeState> life);
    TweenHandle& SetTargetIdentity(const void* key, std::shared_ptr<const LifeState> life);

    std::weak_ptr<TweenPool> pool_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
